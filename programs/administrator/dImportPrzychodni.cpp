/*
 * Matches records of an outside file to registered patients and doctors, and saves each as a new
 * stay with one visit. TdmImportPrzychodni only reads: it finds keys and detects visits already
 * stored. TdmImportWizyt drives the clinic object and its data modules, which share one unit key
 * set by UstawDozodor. The expected order is UstawDozodor, SprawdzPrzedImportem, then Zapisz for
 * each record, with Anuluj to drop edits left open by a failure. Problems are reported as Error
 * exceptions, so one record can be refused without affecting the lookups for the next.
 */
#include "dImportPrzychodni.h"

#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "dCennikiSprzedazy.h"
#include "QelBezKontrolek.h"
#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

namespace qel {

namespace {
int RokDaty(TDateTime d)
{
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(d, rok, miesiac, dzien);
    return rok;
}
} // namespace

// The bound itself is accepted; Zapisz refuses only earlier dates.
TDateTime NajwczesniejszaDataImportu() { return EncodeDate(2000, 1, 1); }

TdmImportPrzychodni::TdmImportPrzychodni(TdmSystem& system) : system_(system)
{
    provider_ = system_.NewProvider();
    query_.SetProvider(provider_);
    query_.Name = "ImportPrzychodniZapytanie";
}

TdmImportPrzychodni::~TdmImportPrzychodni()
{
    ReleaseModule(system_, {&query_}, {&provider_});
}

// Tries the PESEL, then the full number, then the number without its three leading characters, and
// stops at the first hit. It never returns 0: a patient who is not found is an Error.
std::int64_t TdmImportPrzychodni::Pacjent(const std::string& peselPliku, const std::string& numerPliku)
{
    // A PESEL of any other length is treated as absent, so the number can still identify the
    // patient.
    const std::string pesel = CharCount(peselPliku) == 11 ? peselPliku : std::string();
    const std::string numer = UpperCase(numerPliku);
    if (pesel.empty() && numer.empty())
        throw Error("Brak/błędne dane identyfikacyjne");
    std::int64_t klucz = 0;
    // If several rows share the value, the lowest key is taken, so repeated runs choose the same
    // patient.
    if (!pesel.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Pacjenci WHERE pesel = CAST(? AS VARCHAR(250)) ORDER BY klucz",
                           {Variant(pesel)})
                    .AsInteger();
    if (klucz == 0 && !numer.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Pacjenci WHERE numer = CAST(? AS VARCHAR(250)) ORDER BY klucz",
                           {Variant(numer)})
                    .AsInteger();
    // The pattern needs exactly three characters in front: "0012345" matches "ABC0012345" but not
    // "AB0012345".
    if (klucz == 0 && CharCount(numer) == 7) {
        // The number of the file is a literal: only the three leading
        // characters are free. The values of the file are cast wider than
        // the columns, so that a longer one finds nothing rather than fails.
        const Variant wzorzec("___" + EscapeLike(numer));
        const std::int64_t ile =
            FirstValue(query_, "SELECT COUNT(klucz) FROM Pacjenci WHERE numer LIKE CAST(? AS VARCHAR(250)) ESCAPE '\\'", {wzorzec})
                .AsInteger();
        // With a shortened number two patients may fit equally well, so the record is refused
        // instead of taking the first.
        if (ile > 1)
            throw Error("Niejednoznaczny identyfikator pacjenta");
        if (ile == 1)
            klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Pacjenci WHERE numer LIKE CAST(? AS VARCHAR(250)) ESCAPE '\\'", {wzorzec})
                        .AsInteger();
    }
    if (klucz == 0)
        throw Error("Brak pacjenta w systemie");
    return klucz;
}

// Tries the number, the PESEL and the symbol in that order, skipping empty ones. Unlike Pacjent it
// returns 0 when nobody fits and leaves the decision to the caller.
std::int64_t TdmImportPrzychodni::Lekarz(const std::string& id, const std::string& pesel, const std::string& symbol)
{
    std::int64_t klucz = 0;
    if (!id.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Osoby WHERE numer = CAST(? AS VARCHAR(250)) ORDER BY klucz", {Variant(id)})
                    .AsInteger();
    if (klucz == 0 && !pesel.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Osoby WHERE pesel = CAST(? AS VARCHAR(250)) ORDER BY klucz", {Variant(pesel)})
                    .AsInteger();
    if (klucz == 0 && !symbol.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Osoby WHERE symbol = CAST(? AS VARCHAR(250)) ORDER BY klucz",
                           {Variant(symbol)})
                    .AsInteger();
    return klucz;
}

// All four values must be equal; a visit with another doctor or another date value does not count
// as the same.
bool TdmImportPrzychodni::JestWizyta(std::int64_t pacjent, std::int64_t zaklad, std::int64_t lekarz, TDateTime data)
{
    return RowExists(query_,
                     "SELECT 1 FROM RuchPrzychodni WHERE pacjent = ? AND zaklad = ? AND prz_osoba = ? AND prz_data = ?",
                     {Variant(pacjent), Variant(zaklad), Variant(lekarz), Variant::FromDateTime(data)});
}

std::vector<std::pair<std::int64_t, std::string>> TdmImportPrzychodni::Dozodory()
{
    std::vector<std::pair<std::int64_t, std::string>> out;
    // The key as second sort column keeps units with equal names in a fixed order.
    query_.QuickExecSQL("SELECT KLUCZ, NAZWA FROM ZAKLADY WHERE GRUPA = 'P' ORDER BY NAZWA, KLUCZ", {}, {});
    for (query_.First(); !query_.Eof(); query_.Next())
        out.emplace_back(query_.Fields(0).AsInteger(), Trim(query_.Fields(1).AsString()));
    query_.Close();
    return out;
}

TdmImportWizyt::TdmImportWizyt(TdmSystem& system, std::int64_t osoba, KontekstWizyty kontekst)
    : system_(system), rejestry_(system), obiekt_(std::make_unique<TobjPrzychodni>(system, std::move(kontekst)))
{
    obiekt_->FRodzajObiektu = "A";
    obiekt_->SetOsoba(osoba);
    // The object and its five data modules each hold their own import flag, so all six are set
    // before any record is saved.
    obiekt_->ImportZZewnatrz = true;
    obiekt_->dmPacjenci().ImportZZewnatrz = true;
    obiekt_->dmPobyty().ImportZZewnatrz = true;
    obiekt_->dmRuchPrzychodni().ImportZZewnatrz = true;
    obiekt_->dmZlecenia().ImportZZewnatrz = true;
    obiekt_->dmHistoria().ImportZZewnatrz = true;
}

TdmImportWizyt::~TdmImportWizyt() = default;

TQelClientDataSet& TdmImportWizyt::Pacjenci() { return obiekt_->dmPacjenci().Pacjenci; }
TQelClientDataSet& TdmImportWizyt::Wizyty() { return obiekt_->dmRuchPrzychodni().RuchPrzychodni; }
TQelClientDataSet& TdmImportWizyt::WizytyMemo() { return obiekt_->dmRuchPrzychodni().RuchPrzychodniMemo; }

// The unit is held in four places that must agree: Zapisz reads dozodor_, while the object, its
// stays module and the "Dozodor" field have their own copies. Change it only through this method.
void TdmImportWizyt::UstawDozodor(std::int64_t klucz)
{
    dozodor_ = klucz;
    obiekt_->SetZaklad(klucz);
    obiekt_->dmPobyty().Zaklad = klucz;
    obiekt_->FieldByName("Dozodor").SetAsInteger(klucz);
}

// Meant to run before the first record, as Zapisz does not check the unit itself.
void TdmImportWizyt::SprawdzPrzedImportem() const
{
    if (dozodor_ <= 0)
        throw Error("Brak dozodoru");
}

// Every check comes before the first write, so a refused record leaves no stay behind. The
// callback may be empty.
void TdmImportWizyt::Zapisz(const WizytaImportu& w,
                            const std::function<void(TQelClientDataSet&, TQelClientDataSet&)>& przepisz)
{
    if (w.nazwisko.empty() || w.imie.empty())
        throw Error("Brak/błędne dane identyfikacyjne");
    const std::int64_t pacjent = rejestry_.Pacjent(w.pesel, w.numer);
    if (w.data < NajwczesniejszaDataImportu())
        throw Error("Brak lub błędna data przyjęcia");
    // Without an id the default number is tried first; the record's PESEL and lekarzPrawo are used
    // only if nobody has that number.
    const std::string id = w.lekarzId.empty() ? DomyslnyNumerLekarza : w.lekarzId;
    const std::int64_t lekarz = rejestry_.Lekarz(id, w.lekarzPesel, w.lekarzPrawo);
    if (lekarz <= 0)
        throw Error("Brak danych lekarza przyjmującego");
    // Every visit record makes a stay of its own: without this a rerun of
    // the same file would double every visit.
    if (rejestry_.JestWizyta(pacjent, dozodor_, lekarz, w.data))
        throw Error("Wizyta jest już zapisana");

    TdmPobyty& pobyty = obiekt_->dmPobyty();
    // The key is cleared so that the stay of the previous record is not carried over.
    pobyty.SetKluczPobytu(0);
    {
        TQelClientDataSet& p = pobyty.Pobyty;
        // This guard ends with the block, before PobytyZapisz; the one on the visit below lasts
        // until the method returns, through its save.
        BezWyliczen bez(p);
        p.FieldByName("PACJENT").SetAsInteger(pacjent);
        p.FieldByName("ZGL_DATA").SetAsDateTime(w.data);
        p.FieldByName("ZGL_ROK").SetAsInteger(RokDaty(w.data));
        p.FieldByName("RODZAJ").SetAsString("A");
        p.FieldByName("ZGL_ZAKLAD").SetAsInteger(dozodor_);
        p.FieldByName("ZGL_OSOBA").SetAsInteger(lekarz);
        p.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    }
    pobyty.PobytyZapisz();
    // Read only after saving, because the visit needs the key of the stored stay.
    const std::int64_t pobyt = pobyty.KluczPobytu();

    TdmRuchPrzychodni& ruch = obiekt_->dmRuchPrzychodni();
    ruch.RuchPrzychodniOtworz(pobyt, dozodor_, 1, false);
    TQelClientDataSet& rp = ruch.RuchPrzychodni;
    BezWyliczen bez(rp);
    rp.Append();
    rp.FieldByName("ROK").SetAsInteger(RokDaty(w.data));
    rp.FieldByName("ZAKLAD").SetAsInteger(dozodor_);
    rp.FieldByName("POBYT").SetAsInteger(pobyt);
    // Each record has a stay of its own, so its visit is always number 1.
    rp.FieldByName("WIZYTA").SetAsInteger(1);
    rp.FieldByName("PACJENT").SetAsInteger(pacjent);
    rp.FieldByName("PRZ_DATA").SetAsDateTime(w.data);
    rp.FieldByName("PRZ_OSOBA").SetAsInteger(lekarz);
    rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    rp.FieldByName("PODSTAWA").SetAsString("B");
    TQelClientDataSet& memo = ruch.RuchPrzychodniMemo;
    // The memo is opened for editing before the callback, which can then write to both sets.
    if (memo.Active() && !Editing(memo))
        memo.Edit();
    // Called after the fixed fields are filled, so the callback can replace any of them.
    if (przepisz)
        przepisz(rp, memo);
    // Tested again because the callback may have posted the memo itself. Posting comes before
    // RuchPrzychodniZapisz, so that its texts are no longer a pending edit at that point.
    if (Editing(memo))
        memo.Post();
    obiekt_->UstawNumerPobytuDozodoru();
    ruch.RuchPrzychodniZapisz();
}

// Goes from the visit's texts up to the patient and cancels only sets with an open edit, leaving
// them ready for another record.
void TdmImportWizyt::Anuluj()
{
    for (TQelClientDataSet* ds : std::initializer_list<TQelClientDataSet*>{
             &WizytyMemo(), &Wizyty(), &obiekt_->dmPobyty().Pobyty, &Pacjenci()})
        if (Editing(*ds))
            ds->Cancel();
}

std::string OpisRekorduPrzychodni(const std::string& nazwisko, const std::string& imie, const std::string& pesel,
                                  const std::string& numer, const std::string& data)
{
    std::string opis = nazwisko + " " + imie;
    // The number appears only when there is no PESEL. The last argument is joined without a space,
    // so it must bring its own separator: "A B (Numer : 12)" is followed directly by it.
    if (!pesel.empty())
        opis += " (Pesel : " + pesel + ")";
    else if (!numer.empty())
        opis += " (Numer : " + numer + ")";
    return opis + data;
}

} // namespace qel
