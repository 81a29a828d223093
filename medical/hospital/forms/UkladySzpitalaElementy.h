#pragma once
// The pieces the built-in layouts of the hospital stay's printouts are drawn
// from: texts, bands, the frame of a layout and the patient's lines, in the
// report engine's JSON.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qel::uklady_szpitala {

using json = nlohmann::ordered_json;

inline json Tekst(const std::string& text, double x, double y, double w, double h, json extra = json::object())
{
    json o = {{"type", "text"}, {"text", text}, {"x", x}, {"y", y}, {"width", w}, {"height", h}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o[it.key()] = it.value();
    return o;
}
inline json Pogrubiony(const std::string& text, double x, double y, double w, double h = 5)
{
    return Tekst(text, x, y, w, h, {{"font", {{"bold", true}}}});
}
inline json Srodek(const std::string& text, double y, double size = 13)
{
    return Tekst(text, 0, y, 190, 8, {{"align", "center"}, {"font", {{"size", size}, {"bold", true}}}});
}
inline json Opis(const std::string& text, double y, double h = 10)
{
    return Tekst(text, 4, y, 186, h, {{"wrap", true}});
}
inline json Pasmo(double height, json objects)
{
    return {{"height", height}, {"objects", std::move(objects)}};
}

inline json Szkielet(const std::string& nazwa, std::vector<std::string> zbiory)
{
    json j;
    j["name"] = nazwa;
    j["page"] = {{"size", "A4"}, {"margins", {10, 10, 10, 10}}};
    j["datasets"] = std::move(zbiory);
    return j;
}

// The stay's patient: name, PESEL, address; from `y`, 15 high.
inline void Pacjent(json& o, double y)
{
    o.push_back(Tekst("Nazwisko i imię : [Pacjent.NAZWISKO] [Pacjent.IMIE]", 0, y, 120, 5));
    o.push_back(Tekst("PESEL : [Pacjent.PESEL]", 120, y, 70, 5));
    o.push_back(Tekst("Adres : [Pacjent.ADRKODPOCZTOWY] [Pacjent.ADRMIEJSCOWOSC], [Pacjent.ADRULICA] "
                      "[Pacjent.ADRDOM]",
                      0, y + 5, 190, 5));
}

} // namespace qel::uklady_szpitala
