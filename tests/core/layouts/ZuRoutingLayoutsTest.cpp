#include <core/layouts/ZuRoutingLayouts.h>

#include <gtest/gtest.h>

namespace
{
float degrees (float d) { return d * 0.017453292f; }

constexpr float noDirection = 6.2831855f;
} // namespace

TEST (ZuRoutingLayoutsTest, EveryLayoutsNameCountAndLabels)
{
    struct Row
    {
        int layout;
        const char* name;
        int numChannels;
        const char* labels;
    };
    const Row rows[] = {
        { 0, "Film", 6, "L C R Ls Rs LFE" },
        { 1, "ITU", 6, "L R C LFE Ls Rs" },
        { 2, "DTS", 6, "L R Ls Rs C LFE" },
        { 3, "DTS1", 8, "L C R Lss Rss Lsr Rsr LFE" },
        { 4, "DTS2", 8, "L R C LFE Ls Rs Lsr Rsr" },
        { 5, "Dolby1", 8, "L C R Ls Rs Lb Rb LFE" },
        { 6, "Dolby2", 8, "L R C LFE Ls Rs Lb Rb" },
        { 7, "SDDS1", 8, "L Lc C Rc R Ls Rs LFE" },
        { 8, "SDDS2", 8, "L R C LFE Ls Rs Lc Rc" },
        { 9, "NM", 8, "L R C LFE Ls Rs Sl Sr" },
        { 10, "LPX 7.1", 8, "L R Ls Rs Lm Rm C LFE" },
        { 11, "", 8, "" },
        { 12, "", 8, "" },
        { 13, "PT 5.1.2", 8, "L C R Lss Rss Lts Rts LFE" },
        { 14, "LR 5.1.2", 8, "L R C LFE Ls Rs Lts Rts" },
        { 15, "PT 7.1.2", 10, "L C R Lss Rss Lsr Rsr LFE Lts Rts" },
        { 16, "LR 7.1.2", 10, "L R C LFE Ls Rs Lsr Rsr Lts Rts" },
        { 17, "PT 5.1.4", 10, "L C R Lss Rss LFE Tfl Tfr Trl Trr" },
        { 18, "LR 5.1.4", 10, "L R C LFE Ls Rs Tfl Tfr Trl Trr" },
        { 19, "NM 7.1.2", 10, "L R C LFE Ls Rs Sl Sr Tsl Tsr" },
        { 20, "LPX 7.1.2", 10, "L R Ls Rs Lm Rm C LFE Ltm Rtm" },
        { 21, "", 10, "" },
        { 22, "", 10, "" },
        { 23, "6.1", 7, "L R C LFE Ls Rs S" },
        { 24, "PT 7.1.4", 12, "L C R Lss Rss Lsr Rsr LFE Tfl Tfr Trl Trr" },
        { 25, "LR 7.1.4", 12, "L R C LFE Ls Rs Lsr Rsr Tfl Tfr Trl Trr" },
        { 26, "LPX 7.1.4", 12, "L R Ls Rs Lm Rm C LFE Lt Rt Lts Rts" },
        { 27, "NM 7.1.4", 12, "L R C LFE Ls Rs Sl Sr Tfl Tfr Trl Trr" },
        { 28, "", 12, "" },
        { 29, "", 12, "" },
        { 30, "", 12, "" },
        { 31, "1st Ambi", 4, "W Y Z X" },
        { 32, "2nd Ambi", 9, "W Y Z X V T R S U" },
        { 33, "3rd Ambi", 16, "W Y Z X V T R S U Q O M K L N P" },
        { 34, "", 0, "" },
        { 35, "", 0, "" },
        { 36, "", 0, "" },
        { 37, "LCR", 3, "L C R" },
        { 38, "3.1", 4, "L C R LFE" },
        { 39, "4.0", 4, "L R Ls Rs" },
        { 40, "4.1", 5, "L R Ls Rs LFE" },
        { 41, "5.0", 5, "L R C Ls Rs" },
        { 42, "6.0", 6, "L C R Ls S Rs" },
        { 43, "6.0 Music", 6, "L R Ls Rs Lsr Rsr" },
        { 44, "6.1", 7, "L C R Ls S Rs LFE" },
        { 45, "6.1 Music", 7, "L R Ls Rs Lsr Rsr LFE" },
        { 46, "7.0", 7, "L C R Lss Rss Lsr Rsr" },
        { 47, "2.1.2", 5, "L R LFE Lts Rts" },
        { 48, "7.0.2", 9, "L C R Ls Rs Lsr Rsr Lts Rts" },
        { 49, "LCRS", 4, "L C R S" },
        { 50, "5.0 Film", 5, "L C R Ls Rs" },
        { 51, "7.0 SDDS", 7, "L Lc C Rc R Ls Rs" },
        { 52, "Stereo", 2, "L R" },
        { 53, "LRC", 3, "L R C" },
        { 54, "Mono", 1, "C" },
    };

    ASSERT_EQ ((int) std::size (rows), numRoutingLayouts);

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.layout);
        EXPECT_EQ (routingLayoutName (row.layout), row.name);
        EXPECT_EQ (routingLayoutChannelCount (row.layout), row.numChannels);

        juce::StringArray labels;
        for (int position = 0; position < routingMaxPositions; ++position)
        {
            const auto label = routingChannelLabel (row.layout, position);
            if (label.isNotEmpty())
                labels.add (label);
        }
        EXPECT_EQ (labels.joinIntoString (" "), row.labels);

        // The labelled positions are the first ones, as many as the layout has
        // (none for the unused rows).
        if (labels.size() > 0)
        {
            EXPECT_EQ (labels.size(), row.numChannels);
        }
        if (row.numChannels < routingMaxPositions)
        {
            EXPECT_EQ (routingChannelLabel (row.layout, row.numChannels), "");
        }
    }
}

TEST (ZuRoutingLayoutsTest, NamesAndCountsOutsideTheTable)
{
    EXPECT_EQ (routingLayoutName (routingLayoutAuto), "Auto");
    EXPECT_EQ (routingLayoutName (routingLayoutUnset), "Unset");
    EXPECT_EQ (routingLayoutName (55), "<unknown>");
    EXPECT_EQ (routingLayoutName (-1), "<unknown>");
    EXPECT_EQ (routingLayoutChannelCount (routingLayoutAuto), 0);
    EXPECT_EQ (routingLayoutChannelCount (-1), 0);
}

TEST (ZuRoutingLayoutsTest, LabelsOfSpeakersAndOfPositionsOutsideTheTable)
{
    EXPECT_EQ (routingChannelLabel (0, 5), "LFE");
    EXPECT_EQ (routingChannelLabel (0, 6), "");
    EXPECT_EQ (routingChannelLabel (9, 6), "Sl");

    // Outside the table the position is the speaker.
    EXPECT_EQ (routingChannelLabel (routingLayoutAuto, 2), "C");
    EXPECT_EQ (routingChannelLabel (routingLayoutAuto, 17), "W");
    EXPECT_EQ (routingChannelLabel (routingLayoutUnset, 40), "X");
    EXPECT_EQ (routingChannelLabel (routingLayoutAuto, -1), "");
    EXPECT_EQ (routingChannelLabel (0, 17), "W") << "position 17 is past the table's positions";

    EXPECT_EQ (speakerLabel (routingSpeakerLeftTopRear, 20), "Lts");
    EXPECT_EQ (speakerLabel (routingSpeakerLeftTopRear, 0), "Trl");
    EXPECT_EQ (speakerLabel (routingSpeakerRightTop, 19), "Tsr");
    EXPECT_EQ (speakerLabel (32, 0), "P");
    EXPECT_EQ (speakerLabel (33, 0), "X");
    EXPECT_EQ (speakerLabel (-2, 0), "X");
}

TEST (ZuRoutingLayoutsTest, SpeakerAzimuths)
{
    struct Case
    {
        int speaker;
        int layout;
        float radians;
    };
    const Case cases[] = {
        { 0, 1, degrees (-30.0f) },
        { 1, 1, degrees (30.0f) },
        { 4, 0, degrees (-120.0f) },
        { 4, 3, degrees (-100.0f) },
        { 5, 48, degrees (100.0f) },
        { 6, 4, degrees (-145.0f) },
        { 8, 16, degrees (-90.0f) },
        { 8, 17, degrees (-45.0f) },
        { 9, 25, degrees (45.0f) },
        { 4, 25, degrees (-100.0f) },
        { 4, 17, degrees (-120.0f) },
        { 11, 25, degrees (135.0f) },
        { 12, 42, degrees (180.0f) },
        { 13, 7, degrees (-15.0f) },
        { 16, 46, degrees (100.0f) },
        { 3, 0, noDirection },
        { 3, 99, noDirection },
        { 0, 31, noDirection },
        { 2, 33, noDirection },
        { 17, 0, noDirection },
        { -1, 0, noDirection },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.speaker) + " in " + juce::String (c.layout));
        EXPECT_FLOAT_EQ (speakerAzimuth (c.speaker, c.layout), c.radians);
    }
}

TEST (ZuRoutingLayoutsTest, InverseOrdersFindTheFirstPositionOfEachSpeaker)
{
    const auto& inverse = buildInverseChannelOrders();
    EXPECT_EQ (&inverse, &buildInverseChannelOrders()) << "built once";

    EXPECT_EQ (routingChannelPosition (0, routingSpeakerLFE), 5);
    EXPECT_EQ (routingChannelPosition (0, routingSpeakerCentreSurround), -1);
    EXPECT_EQ (routingChannelPosition (10, routingSpeakerC), 6);
    EXPECT_EQ (routingChannelPosition (numRoutingLayouts, 0), -1);
    EXPECT_EQ (routingChannelPosition (0, routingMaxPositions), -1);
    EXPECT_EQ (routingChannelPosition (0, -1), -1);

    for (int layout = 0; layout < numRoutingLayouts; ++layout)
    {
        SCOPED_TRACE (layout);
        for (int speaker = 0; speaker < routingMaxPositions; ++speaker)
        {
            const int position = inverse[(size_t) layout][(size_t) speaker];
            int first = -1;
            for (int p = 0; p < routingMaxPositions && first < 0; ++p)
                if (ROUTING_CHANNEL_ORDER[(size_t) layout][(size_t) p] == speaker)
                    first = p;

            EXPECT_EQ (position, first) << "speaker " << speaker;
        }
    }
}
