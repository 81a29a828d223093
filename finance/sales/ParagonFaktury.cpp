/*
 * Prints the fiscal receipt of an invoice and records its number in the header's PARAGON field.
 * DrukParagonu drives the work through the invoice and printer objects it is given; here the
 * module's invoice reads and saves the sales data and the printer class passes calls on to
 * fiskal_. The order matters: the printer is opened and the lines counted, a placeholder number is
 * committed, the receipt is sent, and only then is the real number saved. SprawdzPrzedParagonem
 * holds the checks and questions for before the printing and is not called by DrukParagonu.
 */
#include "ParagonFaktury.h"

#include "FlagaNaCzas.h"
#include "OpisyDefinicji.h"
#include "QelBezKontrolek.h"
#include "QelDrukarkaFiskalna.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMessageLines.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"

#include <cmath>

namespace qel {

namespace K = KomunikatyParagonu;

// ---- the workstation's fiscal component

bool DrukarkaFiskalna::Otwarcie(const std::string& ATyp, const std::string& APort, const std::string& AParam)
{
    return fiskal_.Otwarcie(ATyp, APort, AParam);
}
bool DrukarkaFiskalna::Otwarta() const { return fiskal_.Otwarta(); }
std::string DrukarkaFiskalna::TypFiskal() const { return fiskal_.TypFiskal(); }
std::string DrukarkaFiskalna::PortFiskal() const { return fiskal_.PortFiskal(); }
std::string DrukarkaFiskalna::PosnetParam() const { return fiskal_.PosnetParam(); }
std::string DrukarkaFiskalna::OstatniBlad() const { return fiskal_.OstatniBlad(); }
void DrukarkaFiskalna::DrukujNaglowek(int AIlPozycji, const std::string& ANaglowek, const std::string& ANIP)
{
    fiskal_.DrukujNaglowek(AIlPozycji, ANaglowek, ANIP);
}
void DrukarkaFiskalna::DrukujWiersz(const std::string& AStawka, const std::string& AOpisStawki,
                                    const std::string& AOpis, const std::string& AJm, double AIlosc, double ABrutto)
{
    fiskal_.DrukujWiersz(AStawka, AOpisStawki, AOpis, AJm, AIlosc, ABrutto);
}
void DrukarkaFiskalna::DrukujStopke(const std::string& AOpisFaktury, const std::string& AOpisDodatkowy,
                                    const std::string& APlatnosc)
{
    fiskal_.DrukujStopke(AOpisFaktury, AOpisDodatkowy, APlatnosc);
}
void DrukarkaFiskalna::ObslugaBledu() { fiskal_.ObslugaBledu(); }
int DrukarkaFiskalna::NumerParagonu() const { return fiskal_.NumerParagonu(); }

// ---- the invoice of the sales module

FakturaParagonuModulu::FakturaParagonuModulu(TdmSystem& system, TdmSprzedazZakupy& sprzedaz,
                                             const TQelParamList* parametry)
    : system_(system), sprzedaz_(sprzedaz), parametry_(parametry)
{
    zapytanie_.SetProvider(&system_.GeneralProvider());
}

FakturaParagonuModulu::~FakturaParagonuModulu() = default;

namespace {
// Turns a missing accounting module into an error in one place, so the methods below can use the
// reference without a test.
TdmDokumentyKsiegowe& Ksiegowy(TdmSprzedazZakupy& s)
{
    if (!s.dmDokumentyKsiegowe())
        throw Error("Brak modułu dokumentów księgowych");
    return *s.dmDokumentyKsiegowe();
}
} // namespace

TQelClientDataSet& FakturaParagonuModulu::Naglowek() { return Ksiegowy(sprzedaz_).DokumentyKsiegowe; }

TQelClientDataSet& FakturaParagonuModulu::Specyfikacja() { return sprzedaz_.SpecyfikacjaFaktury; }

UstawieniaDrukarki FakturaParagonuModulu::DrukarkaRejestru()
{
    // Without a register definition the type, port and parameters stay at their initial values.
    const TOpisDefDokksiegowego* d = Ksiegowy(sprzedaz_).OpisDefDokksiegowego();
    if (!d)
        return {};
    return {Trim(d->TypParagonu), Trim(d->PortParagonu), Trim(d->ParamParagonu)};
}

bool FakturaParagonuModulu::Zaliczkowa()
{
    const TOpisDefDokksiegowego* d = Ksiegowy(sprzedaz_).OpisDefDokksiegowego();
    return d && Trim(d->PodRodzaj) == "ZAL";
}

// The firm goes before the patient: with both set, only the firm's number is read. The result is
// empty when neither is set or the stored number is null.
std::string FakturaParagonuModulu::Nip()
{
    TQelClientDataSet& h = Naglowek();
    const std::int64_t firma = FieldInt(h, "FIRMA"), pacjent = FieldInt(h, "PACJENT");
    Variant nip;
    if (firma >= 1)
        nip = FirstValue(zapytanie_, "SELECT Nip FROM Firmy WHERE klucz = ?", {Variant(firma)});
    else if (pacjent >= 1)
        nip = FirstValue(zapytanie_, "SELECT Nip FROM Pacjenci WHERE klucz = ?", {Variant(pacjent)});
    return nip.IsNull() ? std::string() : Trim(nip.AsString());
}

std::string FakturaParagonuModulu::TypPlatnosci()
{
    const TQelParamList dane(FieldText(Naglowek(), "DANE"));
    return Trim(dane.ReadAsString("Ogolne", "TypPlatnosci"));
}

std::string FakturaParagonuModulu::OpisPlatnosci()
{
    const std::string typ = TypPlatnosci();
    // The payment code from the header is the key looked up in the TypyPlatnosci section. An empty
    // code or missing parameters give an empty description.
    if (typ.empty() || !parametry_)
        return {};
    return parametry_->ReadAsString("TypyPlatnosci", typ);
}

// Runs in a transaction of its own, so the number is committed when this returns. DrukParagonu
// relies on that for the placeholder. On failure the edit is cancelled and the header read again
// before the exception goes on.
void FakturaParagonuModulu::ZapiszParagon(std::int64_t numer)
{
    TdmDokumentyKsiegowe& m = Ksiegowy(sprzedaz_);
    TQelClientDataSet& h = m.DokumentyKsiegowe;
    // No questions: only the receipt's number changes.
    TFlagaNaCzas automat(m.ZapisAutomatyczny, true);
    try {
        system_.RunTransaction([&] {
            if (!Editing(h))
                h.Edit();
            // 0 clears the field to null, so a receipt without a known number has to be saved as
            // kParagonBezNumeru instead.
            if (numer == 0)
                h.FieldByName("PARAGON").Clear();
            else
                h.FieldByName("PARAGON").SetAsInteger(numer);
            m.DokumentyZapisz();
        });
    } catch (...) {
        if (Editing(h))
            h.Cancel();
        m.OdswiezNaglowek();
        throw;
    }
}

bool FakturaParagonuModulu::TransakcjaOtwarta() { return system_.WriteTransactionOpen(); }

void FakturaParagonuModulu::Drukowanie(bool trwa)
{
    if (PrzyDrukowaniu)
        PrzyDrukowaniu(trwa);
}

void FakturaParagonuModulu::BlokadaSpecyfikacji(bool blokada)
{
    if (PrzyBlokadzieSpecyfikacji)
        PrzyBlokadzieSpecyfikacji(blokada);
}

// ---- the checks before the receipt

void SprawdzPrzedParagonem(const KontrolaParagonu& k)
{
    // The whole part of a date is its day, so 45000.75 and 45000.10 count as the same day and the
    // time does not matter.
    if (std::floor(k.DataRejestracji) != std::floor(k.Dzisiaj))
        throw Error(K::DataRejestracji);
    if (!k.DrukarkaOtwarta)
        throw Error(std::string(K::DrukarkaNiedostepna) + k.BladDrukarki);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(k.Dzisiaj, rok, miesiac, dzien);
    // Today being 2 April with a document period of March brings up the question. Answering no
    // ends with SilentAbort, which shows no further error.
    if ((rok != k.Rok || miesiac != k.Miesiac) &&
        !AskYesNoLines({K::PozaOkresem1, K::PozaOkresem2, K::PozaOkresem3, K::PozaOkresem4}))
        throw SilentAbort();
    // This optional check can stop the printing by throwing, so it runs before the user is asked
    // for the final confirmation.
    if (k.TestKompletnosci)
        k.TestKompletnosci();
    if (!AskYesNo(K::CzyWydrukowac))
        throw SilentAbort();
}

// ---- the printing

namespace {

// The line goes on the receipt: a gross amount, and on a prepayment
// register only the prepayment itself.
bool WierszParagonu(TQelClientDataSet& s, bool zaliczkowa, double& brutto)
{
    // Rounding comes first, so a gross of 0.004 counts as 0 and the line is left out, while a
    // negative amount passes. Counting and printing share this test, so the number of lines
    // announced in the header matches the lines sent.
    brutto = RoundValue(2, FieldNumber(s, "BRUTTO"));
    return brutto != 0 && (!zaliczkowa || FieldInt(s, "CENNIK") == -1);
}

// The steps that end the printing on every path.
struct KoniecDrukowania {
    FakturaParagonu& faktura;
    // Each call has its own try: an exception leaving a destructor would end the program, and a
    // failure of the first must not skip the second.
    ~KoniecDrukowania()
    {
        try {
            faktura.Drukowanie(false);
        } catch (...) {
        }
        try {
            faktura.BlokadaSpecyfikacji(false);
        } catch (...) {
        }
    }
};

} // namespace

// Returns true once the receipt is printed and its number saved, and false after showing the
// reason of a failure. SilentAbort passes through to the caller, as do errors raised before the
// try block, such as the one for an open transaction.
bool DrukParagonu(FakturaParagonu& faktura, DrukarkaParagonu& drukarka,
                  const std::function<void(const std::string&)>& komunikat)
{
    auto postep = [&komunikat](const std::string& tekst) {
        if (komunikat)
            komunikat(tekst);
    };
    // The mark must be committed before the header goes out.
    if (faktura.TransakcjaOtwarta())
        throw Error("Paragon nie może być drukowany w otwartej transakcji zapisu");
    // Created before Drukowanie(true), so the end steps run even if that call throws.
    KoniecDrukowania koniec{faktura};
    faktura.Drukowanie(true);

    UstawieniaDrukarki u = faktura.DrukarkaRejestru();
    // A printer that is already open keeps its own settings, which replace the register's both for
    // opening and for choosing the header form below.
    if (drukarka.Otwarta())
        u = {drukarka.TypFiskal(), drukarka.PortFiskal(), drukarka.PosnetParam()};
    try {
        postep(K::Inicjowanie);
        if (!drukarka.Otwarcie(u.Typ, u.Port, u.Param))
            throw Error(drukarka.OstatniBlad());
        faktura.BlokadaSpecyfikacji(true);

        TQelClientDataSet& h = faktura.Naglowek();
        TQelClientDataSet& s = faktura.Specyfikacja();
        const bool zaliczkowa = faktura.Zaliczkowa();
        int wierszy = 0;
        {
            BezKontrolek bez(s);
            // The counting moves through the lines, so the current position is remembered and
            // restored.
            const int biezacy = s.RecNo();
            double brutto = 0;
            for (s.First(); !s.Eof(); s.Next())
                if (WierszParagonu(s, zaliczkowa, brutto))
                    ++wierszy;
            if (biezacy > 0)
                s.SetRecNo(biezacy);
        }
        // Checked before the placeholder is saved, so an invoice with nothing to print is not
        // marked as having a receipt.
        if (wierszy == 0)
            throw Error(K::BrakDanych);
        const std::string nip = faktura.Nip();
        const std::string opisDokumentu = FieldText(h, "OpisDokumentu");

        // From here on the printer may complete a receipt: the invoice says
        // so before anything is sent.
        faktura.ZapiszParagon(kParagonBezNumeru);

        postep(K::Naglowek);
        // POSNET gets the tax number as a separate argument, with a line count of 0 and no text.
        // Other types get the count and one text made of the document description, the tax number
        // if there is one, and the payment description.
        if (Trim(u.Typ) == "POSNET") {
            drukarka.DrukujNaglowek(0, {}, nip);
        } else {
            std::string naglowek = opisDokumentu;
            if (!nip.empty())
                naglowek += K::Nip + nip;
            naglowek += ", " + faktura.OpisPlatnosci();
            drukarka.DrukujNaglowek(wierszy, naglowek, {});
        }
        {
            BezKontrolek bez(s);
            double brutto = 0;
            for (s.First(); !s.Eof(); s.Next()) {
                if (!WierszParagonu(s, zaliczkowa, brutto))
                    continue;
                const std::string opis = FieldText(s, "OPIS");
                postep(opis);
                drukarka.DrukujWiersz(TrimmedText(s, "TYPVAT"), FieldTextIfPresent(s, "VatOpis"), opis,
                                      TrimmedText(s, "JM"), FieldNumber(s, "ILOSC"), brutto);
            }
            s.First();
        }
        postep(K::Stopka);
        drukarka.DrukujStopke(opisDokumentu, FieldTextIfPresent(h, "OpisOsoby"), faktura.TypPlatnosci());

        // When the printer reports no number (0), the placeholder stays on the invoice.
        const int numer = drukarka.NumerParagonu();
        faktura.ZapiszParagon(numer != 0 ? numer : kParagonBezNumeru);
        postep(K::Zakonczone);
        return true;
    } catch (const SilentAbort&) {
        // Caught ahead of the general handler so that a silent stop shows no message and does not
        // call the printer's error handling.
        throw;
    } catch (const std::exception& e) {
        const std::string powod = e.what();
        try {
            drukarka.ObslugaBledu();
        } catch (...) {
            // The reason shown is the first failure's.
        }
        InfoMessageLines({K::WystapilBlad, powod});
        // PARAGON is not cleared here. After a failure past the first ZapiszParagon the invoice
        // keeps the placeholder, because the printer may have completed the receipt.
        return false;
    }
}

} // namespace qel
