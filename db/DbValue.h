// A column value as the record sets exchange it: null, integer, real or text.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "filter/OleDateTime.h"

class CDbValue {
public:
    CDbValue() = default;
    CDbValue(int v) : m_v(static_cast<int64_t>(v)) {}
    CDbValue(long v) : m_v(static_cast<int64_t>(v)) {}
    CDbValue(long long v) : m_v(static_cast<int64_t>(v)) {}
    CDbValue(unsigned char v) : m_v(static_cast<int64_t>(v)) {}
    CDbValue(bool v) : m_v(static_cast<int64_t>(v ? 1 : 0)) {}
    CDbValue(double v) : m_v(v) {}
    CDbValue(const char *v) : m_v(std::string(v)) {}
    CDbValue(std::string v) : m_v(std::move(v)) {}
    // Dates travel as ISO text; a date that is not valid is null.
    CDbValue(const COleDateTime &v)
    {
        if (v.GetStatus() == COleDateTime::valid)
            m_v = v.ToIsoText();
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(m_v); }
    bool IsReal() const { return std::holds_alternative<double>(m_v); }
    bool IsText() const { return std::holds_alternative<std::string>(m_v); }

    int64_t AsInt(int64_t ifNull = 0) const;
    double AsReal(double ifNull = 0.0) const;
    std::string AsText() const;  // empty for null
    COleDateTime AsDate() const; // null for null
    bool AsBool() const { return AsInt(0) != 0; }

    bool operator==(const CDbValue &o) const { return m_v == o.m_v; }

private:
    std::variant<std::monostate, int64_t, double, std::string> m_v;
};
