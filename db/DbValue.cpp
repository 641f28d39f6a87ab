/*
 * Converts the variant held in m_v, which may be an integer, a real or a text, to the type the
 * caller asks for. Any other content gives ifNull, an empty text or a null date.
 */
#include "db/DbValue.h"

#include <cmath>
#include <cstdlib>
#include <limits>

int64_t CDbValue::AsInt(int64_t ifNull) const
{
    if (const auto *i = std::get_if<int64_t>(&m_v))
        return *i;
    if (const auto *d = std::get_if<double>(&m_v)) {
        // A real past the integer range (or not a number) has no whole value;
        // converting it would be undefined, so it saturates like the text form.
        if (std::isnan(*d))
            return ifNull;
        if (*d >= 0x1p63)
            return std::numeric_limits<int64_t>::max();
        if (*d < -0x1p63)
            return std::numeric_limits<int64_t>::min();
        // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int64_t>(*d);
    }
    if (const auto *s = std::get_if<std::string>(&m_v))
        return std::strtoll(s->c_str(), nullptr, 10);
    return ifNull;
}

double CDbValue::AsReal(double ifNull) const
{
    if (const auto *i = std::get_if<int64_t>(&m_v))
        return static_cast<double>(*i);
    if (const auto *d = std::get_if<double>(&m_v))
        return *d;
    if (const auto *s = std::get_if<std::string>(&m_v))
        return std::strtod(s->c_str(), nullptr);
    return ifNull;
}

std::string CDbValue::AsText() const
{
    if (const auto *s = std::get_if<std::string>(&m_v))
        return *s;
    if (const auto *i = std::get_if<int64_t>(&m_v))
        return std::to_string(*i);
    if (const auto *d = std::get_if<double>(&m_v)) {
        // std::to_string prints six decimals, so 1.5 becomes "1.500000".
        std::string t = std::to_string(*d);
        return t;
    }
    return {};
}

COleDateTime CDbValue::AsDate() const
{
    if (const auto *s = std::get_if<std::string>(&m_v))
        return COleDateTime::FromIsoText(*s);
    if (const auto *d = std::get_if<double>(&m_v))
        return COleDateTime(*d);
    if (const auto *i = std::get_if<int64_t>(&m_v))
        return COleDateTime(static_cast<double>(*i));
    return COleDateTime::Null();
}
