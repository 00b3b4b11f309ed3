#pragma once

#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// A feature's usage statistics under one category "c": the record names are the
// category, "_" and the action; the data holds the category, the extras, then the
// current video's statistic arguments, a later key replacing an earlier one.
class CategoryStat {
public:
    explicit CategoryStat(std::string category) : m_category(std::move(category)) {}

    // The click "<category>_<d>".
    void click(const std::string& d, const toolkit::Json& extras = toolkit::Json::object()) const;
    // The exposure "<category>_<d>".
    void exposure(const std::string& d, const toolkit::Json& extras = toolkit::Json::object()) const;
    // The event `name` with `data`.
    void event(const std::string& name, const toolkit::Json& data) const;

private:
    toolkit::Json withVideoArgs(toolkit::Json first, const toolkit::Json& extras) const;

    std::string m_category;
};

}  // namespace pelk
