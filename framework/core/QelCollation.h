#pragma once
// Polish alphabetical order of UTF-8 texts, as the users expect it in sorted
// lists: A Ą B C Ć D E Ę F G H I J K L Ł M N Ń O Ó P Q R S Ś T U V W X Y Z Ź Ż.
// Letter case only decides between texts that are otherwise equal (lower
// case first). Blanks and punctuation come before digits, digits before
// letters; other characters after Ż, by their code.
#include <string>

namespace qel {

// A byte string whose plain comparison gives the Polish order of the texts.
std::string PolishSortKey(const std::string& text);

// The part of the key that ignores letter case: equal for texts that differ
// only in case, and a prefix of another text's when the text is a prefix of
// it ignoring case.
std::string PolishFoldKey(const std::string& text);

// Whether the texts are equal ignoring letter case (with prefix: whether the
// value begins with the wanted text), compared as the fold keys would be.
bool PolishFoldMatches(const std::string& value, const std::string& wanted, bool prefix);

// <0, 0, >0 in the Polish order.
int PolishCompare(const std::string& a, const std::string& b);

} // namespace qel
