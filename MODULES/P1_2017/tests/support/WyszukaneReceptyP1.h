#pragma once
// The children of P1's answer to a search of a patient's prescriptions, for
// the fake of the e-prescription service: `pozycji` prescriptions named
// "Lek 1", "Lek 2", ... partly dispensed, each with `wydan` dispensings
// ("Lek N wydany" on 1, 2, ... March 2026), and `liczba` found in all.
#include <string>

namespace qel::test {

inline std::string WyszukaneReceptyP1(int pozycji, int liczba, int wydan)
{
    std::string s = "<wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>";
    for (int i = 1; i <= pozycji; ++i) {
        const std::string n = std::to_string(i);
        s += "<ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
             "<ns2:dataWystawieniaRecepty>2026-02-27T09:00:00Z</ns2:dataWystawieniaRecepty>"
             "<ns2:kluczRecepty>K" + n + "</ns2:kluczRecepty><ns2:nazwaPrzepisanegoLeku>Lek " + n +
             "</ns2:nazwaPrzepisanegoLeku><ns2:numerRecepty><ns3:extension>" + n +
             "</ns3:extension><ns3:root>2</ns3:root></ns2:numerRecepty><ns2:rodzajLeku>RECEPTUROWY</ns2:rodzajLeku>"
             "<ns2:statusMozliwosciRealizacjiRecepty>true</ns2:statusMozliwosciRealizacjiRecepty>"
             "<ns2:statusRecepty>CZESCIOWO_ZREALIZOWANA</ns2:statusRecepty>"
             "<ns2:wielkoscOpakowania>28 tabl.</ns2:wielkoscOpakowania>"
             "<ns2:poziomOdplatnosciRecepty>30%</ns2:poziomOdplatnosciRecepty>";
        for (int d = 1; d <= wydan; ++d) {
            const std::string dzien = (d % 28 + 1) < 10 ? "0" + std::to_string(d % 28 + 1) : std::to_string(d % 28 + 1);
            s += "<ns2:daneDokumentuRealizacjiRecepty><ns2:dataWystawieniaDokumentuRealizacji>2026-03-" + dzien +
                 "T10:00:00Z</ns2:dataWystawieniaDokumentuRealizacji><ns2:iloscLeku>1</ns2:iloscLeku>"
                 "<ns2:nazwaWydanegoLeku>Lek " + n + " wydany</ns2:nazwaWydanegoLeku>"
                 "<ns2:wielkoscOpakowania>28 tabl.</ns2:wielkoscOpakowania></ns2:daneDokumentuRealizacjiRecepty>";
        }
        s += "</ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy>";
    }
    s += "<ns2:liczbaDokumentow>" + std::to_string(liczba) +
         "</ns2:liczbaDokumentow></wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
         "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
    return s;
}

} // namespace qel::test
