#pragma once

// How a member of a group reports that the player chose it.
template <typename T1, typename T2>
class IToggleGroupData {
public:
    virtual ~IToggleGroupData() = default;
    virtual void Data(T1* holder, T2 data) = 0;
};
