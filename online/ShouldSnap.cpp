/*
 * Keeps one flag per ranking key, which Pop reads and clears in one step.
 */
#include "online/ShouldSnap.h"

const std::vector<std::string>& ShouldSnap::Keys()
{
    static const std::vector<std::string> keys{
        "PointsDaily", "PointsWeekly", "PointsAllTime", "SessionDaily", "SessionWeekly", "SessionAllTime"};
    return keys;
}

ShouldSnap::ShouldSnap(bool shouldSnap)
{
    for (const auto& key : Keys()) {
        _snap[key] = shouldSnap;
    }
}

bool ShouldSnap::Pop(const std::string& key)
{
    // find, unlike the map's own operator[], adds no entry for an unknown key. After a true result
    // the key reads false until Set raises it again.
    auto it = _snap.find(key);
    if (it == _snap.end() || !it->second) {
        return false;
    }
    it->second = false;
    return true;
}

bool ShouldSnap::operator[](const std::string& key) const
{
    auto it = _snap.find(key);
    return it != _snap.end() && it->second;
}
