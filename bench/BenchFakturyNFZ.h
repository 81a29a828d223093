#pragma once
// The NFZ invoice the refund-bill and electronic-invoice benchmarks write:
// one contract of 80 products planned for March, 40 services, the invoice
// 100 with `linie` lines (the first 40 products by services, the others by
// capitation, one of the 40 services a line) and its correction 101
// restating every line, then the lines after it with one in eleven changed.
#include "BenchNumbers.h"
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <string>

namespace qel::bench {

inline void FakturaNFZDoPomiaru(test::TempDatabase& db, int linie, int produkty)
{
    auto S = [](int v) { return std::to_string(v); };
    Transaction t(db.Db());
    ExecuteSql(t, "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA) VALUES (40, 0, '07-26-040', 2026, "
                  "'07')");
    ExecuteSql(t, "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) SELECT I + 1, 1, 2026, "
                  "'5.' || LPAD(I, 6, '0'), 'Produkt ' || I FROM " +
                      bench::Numbers(produkty) + " WHERE I < " + S(produkty));
    ExecuteSql(t, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, "
                  "ID_PAKIETU) SELECT KLUCZ, 40, 0, KLUCZ, 1, 3, 1000, 1, 1 FROM PRODUKTY_KONTRAKTU");
    ExecuteSql(t, "INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) SELECT I + 1, 'S.' || LPAD(I, 4, '0'), 'Usluga' "
                  "FROM " + bench::Numbers(40) + " WHERE I < 40");
    for (const char* d : {"100, NULL, 'N'", "101, 100, 'T'"})
        ExecuteSql(t, std::string("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, VATORYGKLUCZ, VATKOREKTA, ROK, MIESIAC, "
                                  "ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ, UMOWA_NFZ, KAPITACJA, ODDZIAL_NFZ, OPIS, "
                                  "DATA_WYST, VATMIESIAC, VATROK, RAZEM, SZABLON_RACH_NFZ) VALUES (") +
                          d + ", 2026, 4, 2026, 3, 40, 'N', '07', 'Marzec', '2026-04-02', 4, 2026, 0, 7)");
    // The invoice's lines: the first 40 products by services, the others by
    // capitation, one of the 40 services a line.
    ExecuteSql(t, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, KAPITACJA_NFZ, SWIADCZENIE, ILOSC, "
                  "CENA, WAGA_NFZ, BRUTTO, WYROZNIK_NFZ, DOPLATA_PACJ, NETTO, VAT, TYPVAT) SELECT 100, I + 1, MOD(I, 80) + 1, "
                  "CASE WHEN MOD(I, 80) < 40 THEN 'N' ELSE 'T' END, "
                  "CASE WHEN MOD(I, 80) < 40 THEN NULL ELSE MOD(I / 80, 40) + 1 END, MOD(I, 7) + 1, 10.5, 1.0125, "
                  "(MOD(I, 7) + 1) * 10.5, 1, 0, (MOD(I, 7) + 1) * 10.5, 0, CASE WHEN MOD(I, 3) = 0 THEN 'A' ELSE 'Z' END FROM " +
                      bench::Numbers(linie) + " WHERE I < " + S(linie));
    // The correction: every line restated, then the lines after it with one in eleven changed.
    ExecuteSql(t, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, LPORYGINALU, PRODUKT_UMOWY, KAPITACJA_NFZ, "
                  "SWIADCZENIE, ILOSC, CENA, WAGA_NFZ, BRUTTO, WYROZNIK_NFZ, DOPLATA_PACJ, NETTO, VAT, TYPVAT) SELECT 101, LP, "
                  "LP, PRODUKT_UMOWY, KAPITACJA_NFZ, SWIADCZENIE, ILOSC, CENA, WAGA_NFZ, BRUTTO, 1, 0, NETTO, VAT, TYPVAT "
                  "FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 100");
    ExecuteSql(t, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, KAPITACJA_NFZ, SWIADCZENIE, ILOSC, "
                  "CENA, WAGA_NFZ, BRUTTO, WYROZNIK_NFZ, DOPLATA_PACJ, NETTO, VAT, TYPVAT) SELECT 101, LP + 100000, "
                  "PRODUKT_UMOWY, KAPITACJA_NFZ, SWIADCZENIE, ILOSC + CASE WHEN MOD(LP, 11) = 0 THEN 1 ELSE 0 END, "
                  "CENA, WAGA_NFZ, BRUTTO + CASE WHEN MOD(LP, 11) = 0 THEN CENA ELSE 0 END, 1, 0, "
                  "NETTO + CASE WHEN MOD(LP, 11) = 0 THEN CENA ELSE 0 END, VAT, TYPVAT FROM SPECYFIKACJAFAKTURY "
                  "WHERE DOKUMENT = 100");
    t.Commit();
}

} // namespace qel::bench
