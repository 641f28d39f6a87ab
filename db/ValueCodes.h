// Codes some columns hold, and their text forms.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quill {

// movie.rating
std::string RatingToText(int code);
int RatingFromText(const std::string &text); // -1 when the text names no rating

// dvd.videoformat
std::string VideoFormatToText(int code);
int VideoFormatFromText(const std::string &text); // -1 when unknown

// dvdaudio.encoding
constexpr int kAudioEncodingCount = 10;
// Leaves `text` unchanged for a code outside 0..9.
void AudioEncodingToText(int code, std::string &text);
std::string AudioEncodingToText(int code);
// Free text of a disc description ("Dolby Digital 5.1 EX") to a code.
int AudioEncodingFromFreeText(const std::string &text);
// Exact form: one of the ten texts, without regard to case; -1 otherwise.
int AudioEncodingFromText(const std::string &text);

// Money columns hold hundredths: floor(a * 100 + 0.5). Nothing wraps: an
// amount whose hundredths lie beyond kMoneyLimitHundredths (or that is not a
// number) has no stored form and comes back empty.
constexpr int64_t kMoneyLimitHundredths = int64_t{1} << 53;
std::optional<int64_t> MoneyToHundredths(float amount);
std::optional<int64_t> MoneyToHundredths(double amount);
float MoneyFromHundredths(int64_t hundredths);

// Aspect ratio text <-> the four-character stored form.
std::string AspectRatioToStored(const std::string &text);
std::string AspectRatioToDisplay(const std::string &stored);

// The first `count` characters (not bytes) of a UTF-8 text.
std::string Utf8Prefix(const std::string &text, size_t count);
size_t Utf8Length(const std::string &text);

// ASCII lower case, for comparisons that ignore letter case.
std::string ToLowerAscii(std::string text);
bool EqualsNoCase(const std::string &a, const std::string &b);

// order.orderstatus: the entries of the order dialog's status list; 255
// (and any code outside the list) is no status.
constexpr int kOrderStatusCount = 4;
std::string OrderStatusToText(int code);
int OrderStatusFromText(const std::string &text); // -1 when the text names no status

} // namespace quill
