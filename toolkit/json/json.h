#pragma once

#include <nlohmann/json.hpp>

#include "toolkit/json/json_fwd.h"
