/*
 * Ties the names of the stored fields to the members of Score.
 */
#include "online/Score.h"

const DocumentMapping<Score>& Score::Mapping()
{
    // Built on the first call and shared by later ones. The strings are the names in stored
    // documents: changing one would cut the member off from values already saved, whereas a member
    // can be renamed without touching the data.
    static const auto mapping = DocumentMapping<Score>()
                                    .DocumentId(&Score::Id)
                                    .Field("Nickname", &Score::Nickname)
                                    .Field("NLevel", &Score::NLevel)
                                    .Field("Duration", &Score::Duration)
                                    .Field("Interval", &Score::Interval)
                                    .Field("SoundPercentage", &Score::SoundPercentage)
                                    .Field("PositionPercentage", &Score::PositionPercentage)
                                    .Field("Points", &Score::Points)
                                    .Field("PointsPercentage", &Score::PointsPercentage)
                                    .Field("Session", &Score::Session)
                                    .Field("Metadata", &Score::Metadata);
    return mapping;
}
