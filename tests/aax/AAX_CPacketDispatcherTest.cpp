#include "ZuAaxTest.h"
#include "ZuAaxTestEffect.h"

#include "AAX_CPacketDispatcher.h"
#include "AAX_VController.h"

#include <cstring>
#include <thread>

namespace
{
using zu::aax_host::text;

/** Fills packets with the first letter of the ID that asked, and says who filled. */
struct Filler
{
    // Writes a one-byte payload, the first character of the ID, so each post shows which
    // registered ID filled it; "Alpha" gives 41 in ASCII. It reads id[0], so it needs a non-null
    // ID.
    AAX_Result fillById (const char* id, AAX_CPacketRecord& packet)
    {
        m_filledBy.push_back (id);
        packet.SetPayloadSize (1);
        packet.Payload()[0] = (unsigned char) id[0];
        return AAX_SUCCESS;
    }

    // Stands in for handlers that take only the packet: it records "packet" and sets a two-byte
    // payload without writing the bytes.
    AAX_Result fillPacket (AAX_CPacketRecord& packet)
    {
        m_filledBy.push_back ("packet");
        packet.SetPayloadSize (2);
        return AAX_SUCCESS;
    }

    // Gets one entry per handler call, in call order, so tests can check which path ran and how
    // often.
    std::vector<std::string> m_filledBy;
};

class AAX_CPacketDispatcherTest : public ZuAaxTest
{
protected:
    void SetUp() override
    {
        ZuAaxTest::SetUp();
        m_effect = makeTestEffect();
        m_effect->Initialize (host().unknown());
        // Drops the calls Initialize made, so posted() starts with only what the test's own
        // dispatches send.
        host().log().clear();
    }

    void TearDown() override
    {
        m_effect->Uninitialize();
        m_effect.reset();
        ZuAaxTest::TearDown();
    }

    /** "field: bytes" of every packet the host got. */
    std::vector<std::string> posted()
    {
        std::vector<std::string> packets;
        // Op 10 is the controller operation that TheHostsPostResultIsReported makes fail, so it is
        // the post. args[0] holds the field and args[1] the payload bytes as text.
        for (const auto& call : host().log().callsTo ("controller"))
            if (call.op == 10)
                packets.push_back (call.args[0] + ": " + call.args[1]);
        return packets;
    }

    ZuAaxRef<ZuAaxTestEffect> m_effect;
};
} // namespace

TEST_F (AAX_CPacketDispatcherTest, TheBypassIsPostedOncePerDirtyMark)
{
    // New packets are dirty: the first dispatch sends the current value.
    EXPECT_EQ (m_effect->GeneratePackets(), AAX_SUCCESS);
    // The second call posts nothing more, so a dispatch clears each mark it serves.
    EXPECT_EQ (m_effect->GeneratePackets(), AAX_SUCCESS);
    EXPECT_EQ (posted(), std::vector<std::string> { "3: 00 00 00 00" });

    // The host confirms a new value, which marks the packet; a second mark before the dispatch adds nothing.
    AAX_IParameter* bypass = nullptr;
    m_effect->GetParameterObject (AAX_CEffectParameters::masterBypassId, &bypass);
    bypass->SetValueWithBool (true);
    // drainInto hands the effect the one request queued by SetValueWithBool. That confirmation is
    // the first mark, and the SetDirty below is the second.
    EXPECT_EQ (host().automation()->drainInto (*m_effect), 1);
    m_effect->PacketDispatcher().SetDirty (AAX_CEffectParameters::masterBypassId);
    EXPECT_EQ (m_effect->GeneratePackets(), AAX_SUCCESS);
    EXPECT_EQ (m_effect->GeneratePackets(), AAX_SUCCESS);
    EXPECT_EQ (posted(), (std::vector<std::string> { "3: 00 00 00 00", "3: 01 00 00 00" }));

    // Marking an ID nobody registered changes nothing.
    EXPECT_EQ (m_effect->PacketDispatcher().SetDirty ("Gain"), AAX_SUCCESS);
    // Unregistered and null IDs are both accepted with AAX_SUCCESS, so callers need not check
    // registration first.
    EXPECT_EQ (m_effect->PacketDispatcher().SetDirty (nullptr), AAX_SUCCESS);
    m_effect->GeneratePackets();
    EXPECT_EQ (posted().size(), 2u);
}

TEST_F (AAX_CPacketDispatcherTest, ValuesArriveInTheMachinesByteOrder)
{
    auto& dispatcher = m_effect->PacketDispatcher();
    // FillValuePacket is the dispatcher's own filler and writes the value of the parameter with
    // the packet's ID. The expectations below show the test effect has a "Trim" at 0.5 and no
    // "Unknown".
    const AAX_CPacketHandler<AAX_CPacketDispatcher> valueHandler (&dispatcher, &AAX_CPacketDispatcher::FillValuePacket);
    dispatcher.RegisterPacket ("Trim", 8, valueHandler);
    dispatcher.RegisterPacket ("Unknown", 9, valueHandler);
    m_effect->GeneratePackets();

    float half = 0.5f;
    const auto bytesOfHalf = zu::aax_host::bytes (&half, 4);
    // Only fields 3 and 8 appear: the "Unknown" packet posts nothing, and posts follow the byte
    // order of the IDs.
    std::vector<std::string> expected { "3: 00 00 00 00", "8: " + bytesOfHalf };
    EXPECT_EQ (posted(), expected);
    // Pins the float's bytes as this machine lays them out, so the expectation above holds where
    // 0.5f stores its exponent byte last.
    EXPECT_EQ (bytesOfHalf, "00 00 00 3F");

    // The unknown parameter's packet failed quietly and is clean now.
    dispatcher.SetDirty ("Trim");
    m_effect->GeneratePackets();
    expected.push_back ("8: " + bytesOfHalf);
    EXPECT_EQ (posted(), expected);
}

TEST_F (AAX_CPacketDispatcherTest, IdsSharingAFieldPostOnceFilledByTheFirst)
{
    Filler filler;
    auto& dispatcher = m_effect->PacketDispatcher();
    dispatcher.RegisterPacket ("Beta", 5, AAX_CPacketHandler<Filler> (&filler, &Filler::fillById));
    dispatcher.RegisterPacket ("Alpha", 5, AAX_CPacketHandler<Filler> (&filler, &Filler::fillById));
    m_effect->GeneratePackets();
    // Both IDs are dirty after registration, yet the handler ran once, for "Alpha", the first of
    // the two in byte order.
    EXPECT_EQ (filler.m_filledBy, std::vector<std::string> { "Alpha" });

    dispatcher.SetDirty ("Beta");
    m_effect->GeneratePackets();
    // Marking "Beta" still reposts field 5, and "Alpha" fills it again.
    EXPECT_EQ (filler.m_filledBy, (std::vector<std::string> { "Alpha", "Alpha" }));
    // IDs in byte order: "Alpha" comes before "MasterBypassID".
    EXPECT_EQ (posted(), (std::vector<std::string> { "5: 41", "3: 00 00 00 00", "5: 41" }));
}

TEST_F (AAX_CPacketDispatcherTest, HandlersCallWhatTheyHave)
{
    Filler filler;
    AAX_CPacketRecord packet (1);
    const AAX_CPacketHandler<Filler> byPacket (&filler, &Filler::fillPacket);
    const AAX_CPacketHandler<Filler> none (&filler, static_cast<AAX_CPacketHandler<Filler>::IdCallback> (nullptr));
    std::unique_ptr<AAX_IPacketHandler> copy (byPacket.Clone());

    // The clone keeps the packet-only callback and ignores the ID it is called with.
    EXPECT_EQ (copy->Call ("x", packet), AAX_SUCCESS);
    EXPECT_EQ (packet.PayloadSize(), 2u);
    // A handler built with a null callback returns AAX_ERROR_NULL_OBJECT without calling the
    // filler, which is why m_filledBy holds a single entry.
    EXPECT_EQ (none.Call ("x", packet), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (filler.m_filledBy, std::vector<std::string> { "packet" });
}

TEST_F (AAX_CPacketDispatcherTest, TheHostsPostResultIsReported)
{
    // Makes the controller's op 10, the post, return the failure code.
    host().controller()->setResult (10, AAX_ERROR_POST_PACKET_FAILED);
    EXPECT_EQ (m_effect->GeneratePackets(), AAX_ERROR_POST_PACKET_FAILED);
    // A later dispatch reports its own result, not the earlier failure.
    EXPECT_EQ (m_effect->GeneratePackets(), AAX_SUCCESS);
}

TEST_F (AAX_CPacketDispatcherTest, AfterUninitializeNothingIsPosted)
{
    m_effect->Uninitialize();
    // Once uninitialized, the effect refuses to generate and posts nothing.
    EXPECT_EQ (m_effect->GeneratePackets(), AAX_ERROR_NULL_OBJECT);
    EXPECT_TRUE (posted().empty());
}

// Under ThreadSanitizer too: marks, dispatches and handlers that mark again
// from several threads at once.
TEST_F (AAX_CPacketDispatcherTest, MarksAndDispatchesRaceSafely)
{
    struct Remarker
    {
        AAX_Result fill (const char*, AAX_CPacketRecord& packet)
        {
            // Re-entering the dispatcher from its own handler must not wait.
            m_dispatcher->SetDirty ("Other");
            packet.SetPayloadSize (4);
            return AAX_SUCCESS;
        }
        AAX_CPacketDispatcher* m_dispatcher;
    };

    auto& dispatcher = m_effect->PacketDispatcher();
    Remarker remarker { &dispatcher };
    // Both IDs use the one handler, and it marks "Other" while a dispatch is running. Marks
    // therefore come from the worker threads and from inside dispatches at the same time.
    dispatcher.RegisterPacket ("Self", 6, AAX_CPacketHandler<Remarker> (&remarker, &Remarker::fill));
    dispatcher.RegisterPacket ("Other", 7, AAX_CPacketHandler<Remarker> (&remarker, &Remarker::fill));

    std::vector<std::thread> threads;
    // Three workers run 300 rounds each, and every round marks two IDs and dispatches, so marks,
    // dispatches and re-marks overlap.
    for (int t = 0; t < 3; ++t)
    {
        threads.emplace_back ([&] {
            for (int i = 0; i < 300; ++i)
            {
                dispatcher.SetDirty ("Self");
                dispatcher.SetDirty (AAX_CEffectParameters::masterBypassId);
                dispatcher.Dispatch();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    // Whatever the interleaving, nothing is left to send once all is done.
    dispatcher.Dispatch();
    // Counted only after the extra Dispatch above has flushed whatever the workers and the
    // re-marking handler left dirty.
    const auto before = posted().size();
    EXPECT_EQ (dispatcher.Dispatch(), AAX_SUCCESS);
    EXPECT_EQ (posted().size(), before);
}
