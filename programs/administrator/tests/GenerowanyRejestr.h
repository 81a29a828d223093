/*
 * Writes a synthetic product register to disk by streaming a fixed XML head, one formatted block
 * per product and the closing tag, so memory use does not grow with the size asked for. The values
 * that vary are computed from the loop counter, so the same count gives the same file on each run
 * and a test can predict any row.
 */
#pragma once
// A register of medicinal products of any size written as the publisher
// writes it: products of the human kind with a valid permit, two active
// substances and two packages each (one with EAN, one without).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace qel::test {

inline void ZapiszRejestrProduktow(const std::string& path, std::int64_t produkty)
{
    std::ofstream f(path, std::ios::binary);
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<produktyLecznicze stanNaDzien=\"2026-12-01\" xmlns=\"http://rejestry.ezdrowie.gov.pl/rpl/eksport-danych-v1.0\">\n";
    // One product is formatted here at a time. snprintf cuts whatever exceeds 1200 bytes, which
    // would leave broken XML, so grow the buffer along with the template; Polish letters take two
    // bytes each in UTF-8.
    char buf[1200];
    for (std::int64_t i = 1; i <= produkty; ++i) {
        // Product 1 gets permit 10001, EAN 5900000000001 and package ids 2 and 3; product 2 gets
        // ids 4 and 5, so package ids do not collide.
        std::snprintf(buf, sizeof buf,
                      "  <produktLeczniczy nazwaProduktu=\"Żółtaczkan %lld\" rodzajPreparatu=\"ludzki\" "
                      "nazwaPowszechnieStosowana=\"Substancja %lld\" moc=\"%lld mg\" postac=\"Tabletki powlekane\" "
                      "podmiotOdpowiedzialny=\"Zakłady Farmaceutyczne Łódź S.A.\" typProcedury=\"NAR\" "
                      "numerPozwolenia=\"%lld\" waznoscPozwolenia=\"Bezterminowe\" kodATC=\"N02BE01\" id=\"%lld\">\n"
                      "    <substancjeCzynne><substancjaCzynna>Paracetamolum</substancjaCzynna>"
                      "<substancjaCzynna>Coffeinum</substancjaCzynna></substancjeCzynne>\n"
                      "    <opakowania>\n"
                      "      <opakowanie wielkosc=\"20\" jednostkaWielkosci=\"szt.\" kodEAN=\"59%011lld\" "
                      "kategoriaDostepnosci=\"OTC\" skasowane=\"NIE\" numerEu=\"\" dystrybutorRownolegly=\"\" id=\"%lld\"/>\n"
                      "      <opakowanie wielkosc=\"60\" jednostkaWielkosci=\"szt.\" "
                      "kategoriaDostepnosci=\"Rp\" skasowane=\"NIE\" numerEu=\"\" dystrybutorRownolegly=\"\" id=\"%lld\"/>\n"
                      "    </opakowania>\n  </produktLeczniczy>\n",
                      static_cast<long long>(i), static_cast<long long>(i), static_cast<long long>(i % 500),
                      static_cast<long long>(10000 + i), static_cast<long long>(i), static_cast<long long>(i),
                      static_cast<long long>(2 * i), static_cast<long long>(2 * i + 1));
        f << buf;
    }
    f << "</produktyLecznicze>\n";
}

} // namespace qel::test
