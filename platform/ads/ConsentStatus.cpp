/*
 * Gives each consent status its text name; a value outside the enumeration also reads "Unknown".
 */
#include "platform/ads/ConsentStatus.h"

std::string ConsentStatusName(ConsentStatus status)
{
    switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}
