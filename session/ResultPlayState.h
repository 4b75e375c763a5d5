#pragma once

#include <memory>
#include <string>
#include <vector>

class ExamResult;
class Sprite;

// The play button's look for one result: its picture and label, whether N is about to
// change, and the jingle of the result.
class ResultPlayState {
public:
    static constexpr const char* BGM_NEUTRAL = "Result_Neutral";
    static constexpr const char* BGM_WIN = "Result_Win";
    static constexpr const char* BGM_LOSE = "Result_Lose";

    // `states`: the neutral, level-up and level-down pictures; a missing one is none.
    ResultPlayState(const std::vector<std::shared_ptr<Sprite>>& states, const ExamResult& exam);

    std::shared_ptr<Sprite> sprite;
    std::string text;
    bool levelChange = false;
    std::string bgmName;

    void PlayBgm() const;
};
