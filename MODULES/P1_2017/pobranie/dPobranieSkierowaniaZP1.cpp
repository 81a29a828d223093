/*
 * Answers the look-ups of the referral download through one dataset that the methods share. A
 * method runs its statement, copies the value it needs out of the dataset and closes it before
 * returning. The key look-ups for patients, persons, firms and units go through Klucz, which turns
 * a missing row into 0. Because the dataset is shared, a look-up must not be started while the
 * rows of another are still being walked.
 */
#include "dPobranieSkierowaniaZP1.h"

#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel {

TdmPobranieSkierowaniaZP1::TdmPobranieSkierowaniaZP1(TdmSystem& system)
    : system_(system), provider_(system.NewProvider()), query_(std::make_unique<TQelClientDataSet>())
{
    query_->Name = "PobranieSkierowania";
    query_->SetProvider(provider_);
    query_->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
}

TdmPobranieSkierowaniaZP1::~TdmPobranieSkierowaniaZP1()
{
    // The dataset member is destroyed after this body ends, so it is closed here while its
    // provider still exists.
    query_->Close();
    system_.FreeProvider(provider_);
}

std::string TdmPobranieSkierowaniaZP1::WartoscJednostki(const std::string& jednostka, const std::string& nrJednostki,
                                                        std::int64_t klucz, const std::string& symbol)
{
    // Empty parts keep their bars, so the positions hold: unit "A", no number, key 15 and symbol
    // "4900" give "A||15|4900". The decision code cuts the key and the symbol out by position, so
    // the order of the four parts must not change.
    return jednostka + "|" + nrJednostki + "|" + std::to_string(klucz) + "|" + symbol;
}

std::vector<JednostkaRealizujaca> TdmPobranieSkierowaniaZP1::JednostkiRealizujace(bool izbaPrzyjec)
{
    // AND binds tighter than OR in SQL, so the second condition reads as "Jednostka filled, or
    // NrJednostki filled". The flag chooses between two fixed texts.
    query_->QuickExecSQL({"SELECT Klucz, Nazwa, Jednostka, NrJednostki, Symbol FROM Zaklady", "WHERE",
                          "  (Aktywny IS NULL OR Aktywny = 'T') AND",
                          "  (Jednostka IS NOT NULL AND Jednostka <> '' OR NrJednostki IS NOT NULL AND "
                          "NrJednostki <> '') AND",
                          izbaPrzyjec ? "  (Grupa = 'O')" : "  (Grupa IN ('P', 'D', 'Z'))", "ORDER BY Nazwa"});
    std::vector<JednostkaRealizujaca> wynik;
    for (query_->First(); !query_->Eof(); query_->Next())
        wynik.push_back({WartoscJednostki(query_->FieldByName("JEDNOSTKA").AsString(),
                                          query_->FieldByName("NRJEDNOSTKI").AsString(),
                                          query_->FieldByName("KLUCZ").AsInteger(),
                                          query_->FieldByName("SYMBOL").AsString()),
                         query_->FieldByName("NAZWA").AsString()});
    query_->Close();
    return wynik;
}

bool TdmPobranieSkierowaniaZP1::SkierowanieZarejestrowane(const std::string& kluczSkierowania)
{
    // COUNT gives one row even when no order matches, so the test is on the number. The NULL state
    // is named because NULL <> 'ODMOWA' is not true in SQL, and such orders would otherwise be
    // missed.
    const DataSetField* f = query_->QuickExecSQL(
        std::vector<std::string>{"SELECT COUNT(Klucz) AS ILE FROM Zlecenia",
         "WHERE P1_klucz = ? AND P1_rodzaj IN ('P1_RL', 'ZP1') AND",
         "  (P1_status IS NULL OR P1_status <> 'ODMOWA')"},
        "ILE", {Variant(kluczSkierowania)});
    const bool jest = f && f->AsInteger() > 0;
    query_->Close();
    return jest;
}

// The statement must take one bound value and return a KLUCZ column.
std::int64_t TdmPobranieSkierowaniaZP1::Klucz(const std::vector<std::string>& sql, const std::string& wartosc)
{
    const DataSetField* f = query_->QuickExecSQL(sql, "KLUCZ", {Variant(wartosc)});
    const std::int64_t klucz = f && !query_->IsEmpty() ? f->AsInteger() : 0;
    query_->Close();
    return klucz;
}

std::int64_t TdmPobranieSkierowaniaZP1::PacjentWgPesel(const std::string& pesel)
{
    // When several patients share the number, the ordering makes the lowest key win, so repeated
    // look-ups agree.
    return Klucz({"SELECT FIRST 1 klucz FROM Pacjenci", "WHERE Pesel = ?", "ORDER BY klucz"}, pesel);
}

std::int64_t TdmPobranieSkierowaniaZP1::PacjentWgPaszportu(const std::string& paszport)
{
    return Klucz({"SELECT FIRST 1 klucz FROM Pacjenci", "WHERE TypDowodu = '2' AND dowod = ?", "ORDER BY klucz"},
                 paszport);
}

std::int64_t TdmPobranieSkierowaniaZP1::OsobaWgNpwz(const std::string& npwz)
{
    return Klucz({"SELECT FIRST 1 klucz FROM Osoby", "WHERE symbol = ?", "ORDER BY klucz"}, npwz);
}

std::int64_t TdmPobranieSkierowaniaZP1::FirmaWgRegon14(const std::string& regon14)
{
    return Klucz({"SELECT FIRST 1 klucz FROM Firmy", "WHERE regon14 = ?", "ORDER BY klucz"}, regon14);
}

std::int64_t TdmPobranieSkierowaniaZP1::FirmaWgRegon(const std::string& regon)
{
    return Klucz({"SELECT FIRST 1 klucz FROM Firmy", "WHERE regon = ?", "ORDER BY klucz"}, regon);
}

std::int64_t TdmPobranieSkierowaniaZP1::ZakladWgNrJednostki(const std::string& nrJednostki)
{
    return Klucz({"SELECT FIRST 1 klucz FROM zaklady", "WHERE NrJednostki = ?", "ORDER BY klucz"}, nrJednostki);
}

std::string TdmPobranieSkierowaniaZP1::NazwaZakladu(std::int64_t zaklad)
{
    const DataSetField* f =
        query_->QuickExecSQL(std::vector<std::string>{"SELECT Nazwa FROM Zaklady", "WHERE Klucz = ?"}, "NAZWA", {Variant(zaklad)});
    const std::string nazwa = f && !query_->IsEmpty() ? f->AsString() : std::string();
    query_->Close();
    return nazwa;
}

std::string TdmPobranieSkierowaniaZP1::SymbolOsoby(std::int64_t osoba)
{
    const DataSetField* f =
        query_->QuickExecSQL(std::vector<std::string>{"SELECT symbol FROM Osoby", "WHERE klucz = ?"}, "SYMBOL", {Variant(osoba)});
    const std::string symbol = f && !query_->IsEmpty() ? f->AsString() : std::string();
    query_->Close();
    return symbol;
}

} // namespace qel
