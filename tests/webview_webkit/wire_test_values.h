#pragma once

#include "toolkit/channels/standard_value.h"

// Wire values the WebKit cases share: a plain GET request and frames holding it.
namespace wire_test_values {

inline const toolkit::ValueList kRequest{"https://a", nullptr, nullptr, toolkit::ValueMap{}};
inline const toolkit::CustomValue kMainFrame{"WKFrameInfoData", {true, kRequest}};
inline const toolkit::CustomValue kSubFrame{"WKFrameInfoData", {false, kRequest}};

}  // namespace wire_test_values
