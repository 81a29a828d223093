#pragma once
// The ground of the receipt tests: the sales register (1) and the
// prepayment register (4) name a DF300 printer on COM2; invoice 10 of the
// sales register for the firm 5 (NIP 526-000-12-46) paid in cash with a
// line of 123.00, a line of 0.00 and a line of 10.80; the invoice as the
// receipt reads it; and a second connection that sees only what was
// committed.
#include "ParagonFaktury.h"
#include "support/BazaSprzedazy.h"
#include "support/SchemaCatalogue.h"

#include <memory>
#include <string>
#include <vector>

namespace qel::test {

class FakturaParagonuTestowa : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        BazaSprzedazy::SetUp();
        Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = ? WHERE KLUCZ IN (1, 4)",
             {Variant(std::string("[Fiskal]\nTyp=DF300\nPort=1\nParam=\n"))});
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP) VALUES (5, 'Przychodnia Rejonowa', '526-000-12-46')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (50, 'Nowak', 'Anna')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, NIP) VALUES (51, 'Kowal', 'Jan', '7740001454')");
        parametry_.WriteAsString("TypyPlatnosci", "P", "Przelew");
        Dokument(10, kSprzedaz, "F", "12", "[Ogolne]\nTypPlatnosci=G\n");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET TYPDOTYCZY = 'K', FIRMA = 5, NETTO = 110, VAT = 23.80, RAZEM = 133.80 "
             "WHERE KLUCZ = 10");
        Pozycja(10, 1, 100, 23, 123, "Konsultacja", "A", "szt", 1);
        Pozycja(10, 2, 0, 0, 0, "Porada bezpłatna", "A", "szt", 1);
        Pozycja(10, 3, 10, 0.8, 10.8, "Opatrunek", "B", "", 3);
        drugie_ = db_->OpenAnother();
    }
    void TearDown() override
    {
        faktura_.reset();
        drugie_.reset();
        BazaSprzedazy::TearDown();
    }

    void Pozycja(int dok, int lp, double netto, double vat, double brutto, const std::string& opis,
                 const std::string& stawka, const std::string& jm, double ilosc, int cennik = 0)
    {
        Linia(dok, lp, netto, vat, brutto, 0, ", OPIS, TYPVAT, JM, ILOSC, CENNIK",
              {Variant(opis), Variant(stawka), jm.empty() ? Variant() : Variant(jm), Variant(ilosc),
               cennik ? Variant(cennik) : Variant()});
    }

    FakturaParagonuModulu& Faktura(int definicja = kSprzedaz, std::int64_t dokument = 10)
    {
        faktura_.reset();
        Otworz(definicja, dokument);
        faktura_ = std::make_unique<FakturaParagonuModulu>(*system_, *sprzedaz_, &parametry_);
        return *faktura_;
    }

    // PARAGON of the invoice as another workstation sees it ("-": empty).
    std::string ParagonWBazie(int dokument = 10)
    {
        return Rows(*drugie_, "SELECT PARAGON FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = " + std::to_string(dokument))
            .at(0);
    }

    std::unique_ptr<Connection> drugie_;
    std::unique_ptr<FakturaParagonuModulu> faktura_;
};

} // namespace qel::test
