/*
 * Checks the page-table wrapper, which is built on a page table made by the host's component
 * factory rather than on the host's own unknown. Every operation must reach the matching operation
 * of that one host table and pass back its answer, or give the unimplemented default when the
 * needed version is missing. IsValid must tell a factory-made table from a null or unrelated
 * object.
 */
#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VPageTable.h"
#include "ZuAaxHostComponentFactory.h"
#include "ZuAaxHostPageTable.h"

using namespace zu::aax_test;
using zu::aax_host::text;

namespace
{
using AAX_VPageTableTest = ZuAaxTest;

/** A page table of the host's, made through its factory as a controller would. */
IACFUnknown* makeHostTable (ZuAaxStandInHost& host)
{
    void* raw = nullptr;
    // A failed creation gives nullptr, and the wrapper is then built on that null.
    if (host.componentFactory()->CreateComponent (zu::aax::uid::pageTableComponent, nullptr, zu::aax::uid::pageTableV1, &raw) != AAX_SUCCESS)
        return nullptr;
    auto* table = static_cast<IACFUnknown*> (raw);
    table->Release(); // the factory keeps its own
    // The returned pointer carries no reference of the caller's own, so it stays usable only while
    // the factory keeps its reference and the host must outlive every use.
    return table;
}
} // namespace

TEST_F (AAX_VPageTableTest, EveryOperationReachesItsHostOperation)
{
    // Every default is -20009, the first version's included.
    using Case = ForwardingCase<AAX_VPageTable>;
    // Slot01 to Slot09 need version 1 and Slot10 to Slot17 need version 2, yet all land on
    // pageTable#1 as operations 1 to 17, so version 2 continues the first version's numbering.
    // Each row passes back minus its operation number; for example, Slot12 returns -12.
    const std::vector<Case> cases {
        { "Slot01", 1, [] (auto& w) { return w.Slot01 (markerA); }, { "pageTable#1", 1, 1, { text (markerA) } }, -1, AAX_ERROR_UNIMPLEMENTED },
        { "Slot02", 1, [] (auto& w) { return w.Slot02 (markerA); }, { "pageTable#1", 1, 2, { text (markerA) } }, -2, AAX_ERROR_UNIMPLEMENTED },
        { "Slot03", 1, [] (auto& w) { return w.Slot03 (markerA); }, { "pageTable#1", 1, 3, { text (markerA) } }, -3, AAX_ERROR_UNIMPLEMENTED },
        { "Slot04", 1, [] (auto& w) { return w.Slot04 (markerA); }, { "pageTable#1", 1, 4, { text (markerA) } }, -4, AAX_ERROR_UNIMPLEMENTED },
        { "Slot05", 1, [] (auto& w) { return w.Slot05 (markerA); }, { "pageTable#1", 1, 5, { text (markerA) } }, -5, AAX_ERROR_UNIMPLEMENTED },
        { "Slot06", 1, [] (auto& w) { return w.Slot06 (markerA); }, { "pageTable#1", 1, 6, { text (markerA) } }, -6, AAX_ERROR_UNIMPLEMENTED },
        { "Slot07", 1, [] (auto& w) { return w.Slot07 (markerA); }, { "pageTable#1", 1, 7, { text (markerA) } }, -7, AAX_ERROR_UNIMPLEMENTED },
        { "Slot08", 1, [] (auto& w) { return w.Slot08 (markerA); }, { "pageTable#1", 1, 8, { text (markerA) } }, -8, AAX_ERROR_UNIMPLEMENTED },
        { "Slot09", 1, [] (auto& w) { return w.Slot09 (markerA); }, { "pageTable#1", 1, 9, { text (markerA) } }, -9, AAX_ERROR_UNIMPLEMENTED },
        { "Slot10", 2, [] (auto& w) { return w.Slot10 (markerA); }, { "pageTable#1", 2, 10, { text (markerA) } }, -10, AAX_ERROR_UNIMPLEMENTED },
        { "Slot11", 2, [] (auto& w) { return w.Slot11 (markerA); }, { "pageTable#1", 2, 11, { text (markerA) } }, -11, AAX_ERROR_UNIMPLEMENTED },
        { "Slot12", 2, [] (auto& w) { return w.Slot12 (markerA); }, { "pageTable#1", 2, 12, { text (markerA) } }, -12, AAX_ERROR_UNIMPLEMENTED },
        { "Slot13", 2, [] (auto& w) { return w.Slot13 (markerA); }, { "pageTable#1", 2, 13, { text (markerA) } }, -13, AAX_ERROR_UNIMPLEMENTED },
        { "Slot14", 2, [] (auto& w) { return w.Slot14 (markerA); }, { "pageTable#1", 2, 14, { text (markerA) } }, -14, AAX_ERROR_UNIMPLEMENTED },
        { "Slot15", 2, [] (auto& w) { return w.Slot15 (markerA); }, { "pageTable#1", 2, 15, { text (markerA) } }, -15, AAX_ERROR_UNIMPLEMENTED },
        { "Slot16", 2, [] (auto& w) { return w.Slot16 (markerA); }, { "pageTable#1", 2, 16, { text (markerA) } }, -16, AAX_ERROR_UNIMPLEMENTED },
        { "Slot17", 2, [] (auto& w) { return w.Slot17 (markerA); }, { "pageTable#1", 2, 17, { text (markerA) } }, -17, AAX_ERROR_UNIMPLEMENTED },
    };
    // Every host here is fresh, so each row builds its own table through makeHostTable, and the
    // lookup finds that same table by name among the objects the factory made.
    checkForwarding<AAX_VPageTable> (
        cases, &ZuAaxStandInHost::Options::pageTable, [] (auto& host) { return std::make_unique<AAX_VPageTable> (makeHostTable (host)); }, [] (auto& host, auto& name) -> ZuAaxHostObjectBase* { return host.componentFactory()->template made<ZuAaxHostPageTable> (name); });
}

TEST_F (AAX_VPageTableTest, KnowsWhetherTheHostAnswered)
{
    // A null unknown and the host's own unknown, which is not a page table, both give an invalid
    // wrapper; only the factory-made table is valid.
    EXPECT_FALSE (AAX_VPageTable (nullptr).IsValid());
    EXPECT_FALSE (AAX_VPageTable (host().unknown()).IsValid());
    EXPECT_TRUE (AAX_VPageTable (makeHostTable (host())).IsValid());
}
