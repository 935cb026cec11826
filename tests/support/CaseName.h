#pragma once
// Names for the cases of a parameterised test, made from the sentence that
// says what a case shows: readable in a list of tests, and stable while the
// cases are reordered.

#include <string>
#include <string_view>

// "a name twice: both get number and id" -> "ANameTwiceBothGetNumberAndId":
// letters and digits kept, each word begun in upper case.
std::string CaseName(std::string_view what);
