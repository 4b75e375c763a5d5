#pragma once

#include <map>
#include <string>

#include "platform/cloud/DocumentMapping.h"

// The leaderboard document of one player in one period. Every member but Id is stored
// as a field of the same name; Id receives the document id when read.
class Score {
public:
    std::string Id;
    std::string Nickname;
    int NLevel = 0;
    float Duration = 0;
    float Interval = 0;
    float SoundPercentage = 0;
    float PositionPercentage = 0;
    float Points = 0;
    float PointsPercentage = 0;
    float Session = 0;
    std::map<std::string, std::string> Metadata;

    static const DocumentMapping<Score>& Mapping();
};
