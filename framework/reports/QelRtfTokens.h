#pragma once
// The RTF tokenizer shared by the template filler and the report engine's
// rich-text memo: groups, control words, symbols, hexadecimal characters and
// text runs, each with its byte range in the document.
#include <cstddef>
#include <string>
#include <vector>

namespace qel::rtf {

enum class TokKind { Open, Close, Word, Symbol, Hex, Text, Newline };

struct Tok {
    TokKind kind;
    std::size_t begin, end;   // byte range in the document
    std::string word;         // control word name, or the symbol character
    bool delimited = false;   // a control word ended by its space
};

std::vector<Tok> Tokenize(const std::string& s);
// Groups whose content is not document text (pictures, objects, fields'
// instructions, font and colour tables, every {\* ...} destination).
bool IsOpaqueGroup(const std::vector<Tok>& toks, std::size_t open);
// Index of the Close matching the Open at `open` (toks.size() when none).
std::size_t GroupEnd(const std::vector<Tok>& toks, std::size_t open);

} // namespace qel::rtf
