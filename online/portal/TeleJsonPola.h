#pragma once
// Reading the members of the portal's objects: texts and integers written
// as strings, as the service sends them.
#include "TdmTeleClient.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qel::portal {

// The member's text; empty when missing or not a string.
inline std::string TekstPola(const TeleJson& o, const char* nazwa)
{
    const auto it = o.find(nazwa);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The member's integer, from a number or a decimal string; 0 otherwise.
inline std::int64_t CalkowitaPola(const TeleJson& o, const char* nazwa)
{
    const auto it = o.find(nazwa);
    if (it == o.end())
        return 0;
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    return it->is_string() ? TeleLiczba(it->get<std::string>()) : 0;
}

// A handler's refusal that carries its whole reply (the action's keys before
// "poprawnosc" "N"); raised so that the handler's writes are undone.
struct OdpowiedzOdmowna : std::runtime_error {
    explicit OdpowiedzOdmowna(TeleJson o)
        : std::runtime_error(TekstPola(o, "opis_bledu")), odpowiedz(std::move(o))
    {
    }
    TeleJson odpowiedz;
};

} // namespace qel::portal
