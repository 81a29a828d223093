/*
 * Adds procedure records to a visit and works out what the user may do with them. Text lists are
 * parsed into pairs of key and quantity, and each pair becomes a row created through the session
 * object, given its quantity and saved. The order functions tie such a row to an order item and
 * untie it again. PACS settings, picture addresses and page states are computed from the
 * arguments, apart from a settings file that may be read. Refusals are raised as Error with a
 * message for the user.
 */
#include "ProceduryDozodoru.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "ZapytanieSystemu.h"
#include "dHistoria.h"
#include "dJgpAOS.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "QelFieldValues.h"
#include "oVovarevared.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qel {

namespace {

const char* const kBrakAdresu = "Brak danych o adresie zdjęcia";

// The empty stage is ruled out first because find with an empty string matches at position 0,
// which would put a record without a stage in every group.
bool Zawiera(const std::string& litery, const std::string& etap)
{
    return !etap.empty() && litery.find(etap) != std::string::npos;
}

// A whole settings file; empty when the name is empty or names no file.
bool CzytajPlik(const std::string& plik, std::string& tekst)
{
    if (Trim(plik).empty())
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(plik, ec))
        return false;
    std::ifstream in(plik, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    tekst = s.str();
    return true;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement is not itself searched. The
    // searched text must not be empty, as it would match everywhere.
    for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
    return text;
}

// Refuses signs, blanks and letters, which strtoll would accept in part: it would read "12x" as
// 12.
bool Cyfry(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The quantity after the item's bar: a missing, non-numeric or not
// positive one counts as 1.
double IloscPozycji(const std::string& pozycja, std::size_t kreska)
{
    if (kreska == std::string::npos)
        return 1;
    const std::string ilosc = Trim(pozycja.substr(kreska + 1));
    char* koniec = nullptr;
    // strtod must consume the whole text, so "2x" counts as 1 and not as 2, and isfinite turns
    // away "inf" and "nan", which strtod accepts. koniec stays null for an empty text, because
    // strtod is then not called.
    const double v = ilosc.empty() ? 0 : std::strtod(ilosc.c_str(), &koniec);
    return !ilosc.empty() && koniec && *koniec == '\0' && std::isfinite(v) && v > 0 ? v : 1;
}

} // namespace

// For example ";12|2;abc|3;;15" gives 12 with quantity 2 and 15 with quantity 1: abc fails Cyfry,
// the empty items are skipped, and 15 has no bar.
std::vector<PozycjaProcedury> CzytajListeProcedur(const std::string& lista)
{
    std::vector<PozycjaProcedury> wynik;
    for (const std::string& surowa : SplitString(lista, ";")) {
        const std::string pozycja = Trim(surowa);
        if (pozycja.empty())
            continue;
        const std::size_t kreska = pozycja.find('|');
        const std::string klucz = Trim(pozycja.substr(0, kreska));
        if (!Cyfry(klucz))
            continue;
        PozycjaProcedury p;
        p.Procedura = std::strtoll(klucz.c_str(), nullptr, 10);
        if (p.Procedura <= 0)
            continue;
        p.Ilosc = IloscPozycji(pozycja, kreska);
        wynik.push_back(p);
    }
    return wynik;
}

std::string PozycjaListyProcedur(std::int64_t procedura, double ilosc)
{
    // Procedure 7 with 2.5 gives ";7|2.5", and with 0 it gives ";7|1". The leading separator lets
    // items be appended one after another.
    std::ostringstream s;
    s << ";" << procedura << "|" << (ilosc > 0 ? ilosc : 1.0);
    return s.str();
}

void DodajProcedury(TobjPrzychodni& obiekt, const std::string& lista)
{
    TdmHistoria& historia = obiekt.dmHistoria();
    for (const PozycjaProcedury& p : CzytajListeProcedur(lista)) {
        // The quantity goes into the row just created, so it has to be set between the creation
        // and the save.
        obiekt.UtworzProcedureDozodoru(p.Procedura, 1);
        historia.Historia.FieldByName("ILOSC").SetValue(Variant(p.Ilosc));
        if (!obiekt.ZapiszProcedureDozodoru())
            historia.HistoriaAnuluj();
    }
}

void DodajCalaListeProcedur(TobjPrzychodni& obiekt, const std::string& lista)
{
    // The whole list is read into pozycje before the first row is created. With ";12|2;x|1" the
    // error comes from x, and 12 is not recorded either.
    std::vector<PozycjaProcedury> pozycje;
    for (const std::string& surowa : SplitString(lista, ";")) {
        const std::string pozycja = Trim(surowa);
        if (pozycja.empty() && pozycje.empty())
            continue;   // the leading ";"
        const std::size_t kreska = pozycja.find('|');
        const std::string klucz = Trim(pozycja.substr(0, kreska));
        // An empty item after a usable one ends the list, so "12|1;;15|1" yields only 12. An item
        // like "|3" ends it too, even in first place, because only its key is empty.
        if (klucz.empty())
            break;
        if (!Cyfry(klucz) || std::strtoll(klucz.c_str(), nullptr, 10) <= 0)
            throw Error("Nieprawidłowa pozycja wykazu procedur: " + pozycja);
        PozycjaProcedury p;
        p.Procedura = std::strtoll(klucz.c_str(), nullptr, 10);
        p.Ilosc = IloscPozycji(pozycja, kreska);
        pozycje.push_back(p);
    }
    TdmHistoria& historia = obiekt.dmHistoria();
    for (const PozycjaProcedury& p : pozycje) {
        obiekt.UtworzProcedureDozodoru(p.Procedura, 1);
        historia.Historia.FieldByName("ILOSC").SetValue(Variant(p.Ilosc));
        obiekt.ZapiszProcedureDozodoru();
    }
}

// Needs the row in edit or insert state, so it is called between the row's creation and its save.
// With no definition or with several, both fields stay as they were.
void TypPACSNowejProcedury(TQelClientDataSet& historia, const TQelParamList& definicje)
{
    if (definicje.Count() != 1)
        return;
    historia.FieldByName("TYPPACS").SetAsString(definicje.SectionName(0));
    historia.FieldByName("ETAPPACS").SetAsString("N");
}

bool ProceduraZleceniaZarejestrowana(TdmSystem& system, std::int64_t procedura, std::int64_t pobyt,
                                     std::int64_t wizyta, std::int64_t zaklad)
{
    TdmWork work(system);
    DataSetField* f = work.QelDataSet.QuickExecSQL(
        "SELECT COUNT(*) AS ILE FROM HISTORIA WHERE PROCEDURA = ? AND POBYT = ? AND WIZYTA = ? AND ZAKLAD = ?", "ILE",
        {Variant(procedura), Variant(pobyt), Variant(wizyta), Variant(zaklad)});
    const bool jest = f && !f->IsNull() && f->AsInteger() > 0;
    work.QelDataSet.Close();
    return jest;
}

std::int64_t ProceduraZeZlecenia(TobjPrzychodni& obiekt, TdmZlecenia& zlecenie, const TQelParamList& definicjePACS)
{
    TQelClientDataSet& pozycje = zlecenie.Procedury_zlecenia;
    TQelClientDataSet& z = zlecenie.Zlecenia;
    const bool zPozycji = pozycje.Active() && !pozycje.IsEmpty() && FieldIntIfPresent(pozycje, "PROCEDURA") > 0;
    std::int64_t procedura = 0;
    if (zPozycji) {
        // The item's own HISTORIA tells whether it was performed, so the visit is not searched
        // here: two items with the same procedure can both be recorded in one visit.
        if (FieldIntIfPresent(pozycje, "HISTORIA") > 0)
            throw Error("Procedura zlecenia jest już zarejestrowana");
        procedura = FieldIntIfPresent(pozycje, "PROCEDURA");
    } else {
        procedura = z.Active() && !z.IsEmpty() ? FieldIntIfPresent(z, "PROCEDURA") : 0;
        if (procedura <= 0)
            throw Error("Zlecenie nie wskazuje procedury");
        if (ProceduraZleceniaZarejestrowana(obiekt.SystemDanych(), procedura, obiekt.Pobyt(), obiekt.Wizyta(),
                                            obiekt.Zaklad()))
            throw Error("Procedura zlecenia jest już zarejestrowana");
    }
    TdmHistoria& historia = obiekt.dmHistoria();
    obiekt.UtworzProcedureDozodoru(procedura, 1);
    TypPACSNowejProcedury(historia.Historia, definicjePACS);
    historia.HistoriaZapisz();
    // The key is read after the save, and the item is written last because it refers to the
    // record. Without the caller's transaction a failure in the second save would leave a record
    // whose item is still open.
    const std::int64_t klucz = historia.KluczHistorii();
    if (zPozycji) {
        TQelClientDataSet& h = historia.Historia;
        pozycje.Edit();
        pozycje.FieldByName("HISTORIA").SetAsInteger(klucz);
        pozycje.FieldByName("WYK_DATA").SetValue(h.FieldByName("DATA").Value());
        pozycje.FieldByName("WYK_OSOBA").SetValue(h.FieldByName("OSOBA").Value());
        zlecenie.Procedury_zleceniaZapisz();
    }
    return klucz;
}

bool ProceduraDoWykonania(const PozycjaDoWykonania& p)
{
    return p.SaPozycje ? p.Procedura > 0 && p.Historia <= 0 : p.ProceduraZlecenia > 0;
}

void ZwolnijPozycjeZlecenia(TdmZlecenia& zlecenie, std::int64_t historia)
{
    TQelClientDataSet& pozycje = zlecenie.Procedury_zlecenia;
    // Locate moves the current row to the matching item, which the edit below then changes.
    // Without open items or a match nothing is changed.
    if (historia <= 0 || !pozycje.Active() || pozycje.IsEmpty() || !pozycje.Locate("HISTORIA", {Variant(historia)}))
        return;
    pozycje.Edit();
    // These are the fields that ProceduraZeZlecenia fills; one added there has to be cleared here
    // too.
    for (const char* pole : {"HISTORIA", "WYK_DATA", "WYK_OSOBA"})
        pozycje.FieldByName(pole).Clear();
    zlecenie.Procedury_zleceniaZapisz();
}

// The groups overlap: W, T and D set both Robocze and Sadane, R sets Sadane and Zatwierdzone, Z
// and P set only Robocze. The stage flags do not need a known type, whereas Agfa does.
StanyPACS WyliczStanyPACS(const std::string& typPACS, const std::string& etapPACS, const TQelParamList& definicje)
{
    StanyPACS s;
    const std::string typ = Trim(typPACS);
    s.Obslugiwane = !typ.empty() && definicje.IsSection(typ);
    const std::string etap = Trim(etapPACS);
    s.Nowe = etap == "N";
    s.Robocze = Zawiera("ZPWTD", etap);
    s.Sadane = Zawiera("WTDR", etap);
    s.Zatwierdzone = Zawiera("R", etap);
    s.Agfa = s.Obslugiwane && UpperCase(Trim(definicje.ReadAsString(typ, "Typ"))) == "AGFA";
    return s;
}

std::string DefinicjePACS(const std::string& plik, const std::string& ustawieniaZakladu)
{
    std::string tekst;
    // An existing file wins even when it is empty, as CzytajPlik reports that it was read and not
    // that it has text.
    if (CzytajPlik(plik, tekst))
        return tekst;
    return TQelParamList(ustawieniaZakladu).ReadAsMemo("DefinicjePACS");
}

std::string OpisDICOM(const std::string& plik, const std::string& ustawieniaZakladu, bool dos852)
{
    std::string tekst;
    if (CzytajPlik(plik, tekst))
        return tekst;
    const std::string ustawienia = dos852 ? TranslateDOS852(ustawieniaZakladu, false, true) : ustawieniaZakladu;
    return TQelParamList(ustawienia).ReadAsMemo("DefinicjeDICOM");
}

std::vector<std::string> SlownikPACS(const TQelParamList& definicje)
{
    std::vector<std::string> linie;
    for (int i = 0; i < definicje.Count(); ++i) {
        const std::string sekcja = definicje.SectionName(i);
        if (Trim(sekcja).empty())
            continue;
        std::string nazwa = Trim(definicje.ReadAsString(sekcja, "NAZWA"));
        linie.push_back(sekcja + "=" + (nazwa.empty() ? sekcja : nazwa));
    }
    return linie;
}

std::string SprawdzAdresZdjecia(const std::string& adres)
{
    // Only a web address is opened: a file or a program named in the
    // record's data must never be started from here.
    const std::string male = LowerCase(adres);
    const auto zaczyna = [&](const char* p) { return male.rfind(p, 0) == 0 && male.size() > std::string(p).size(); };
    if (!zaczyna("http://") && !zaczyna("https://"))
        throw Error("Nieprawidłowy adres zdjęcia");
    // The cast matters where char is signed: UTF-8 bytes above 0x7F would be negative and be
    // refused as control characters.
    for (char c : adres)
        if (static_cast<unsigned char>(c) < 0x20 || c == ' ')
            throw Error("Nieprawidłowy adres zdjęcia");
    return adres;
}

std::string AdresZdjeciaPixel(const std::string& dane, const std::string& expacs)
{
    std::string adres = Trim(TQelParamList(dane).ReadAsString("Pixel", "Link"));
    if (adres.empty())
        throw Error(kBrakAdresu);
    // Both replacements come before the check, so the text put in from expacs is checked as well.
    // For example "a=1\T\b=2" becomes "a=1&b=2".
    adres = ReplaceAll(adres, "\\T\\", "&");
    if (const std::size_t p = adres.find("expacs"); p != std::string::npos)
        adres.replace(p, 6, expacs);
    return SprawdzAdresZdjecia(adres);
}

std::string AdresZdjeciaAltrs(const std::string& dane)
{
    const std::string adres = Trim(TQelParamList(dane).ReadAsString("Vuvidir", "Link"));
    if (adres.empty())
        throw Error(kBrakAdresu);
    return SprawdzAdresZdjecia(adres);
}

// Gives a reference to the pointer, so a link is installed by assigning to the result. The pointer
// does not own the link.
LaczePACSAgfa*& LaczeAgfy()
{
    static LaczePACSAgfa* lacze = nullptr;
    return lacze;
}

void PokazZdjecieAgfa(LaczePACSAgfa* lacze, std::int64_t pacjent, std::int64_t klucz)
{
    if (!lacze)
        throw Error("Brak obsługi serwera PACS Agfy na tym komputerze");
    if (!lacze->Zalogowany()) {
        const std::string uzytkownik = Trim(lacze->UzytkownikStanowiska());
        const std::string haslo = lacze->HasloStanowiska();
        if (uzytkownik.empty() || haslo.empty() || !lacze->Zaloguj(uzytkownik, haslo))
            throw Error("Błąd logowania do serwera Agfy");
    }
    lacze->DodajBadanie(std::to_string(pacjent), std::to_string(klucz));
}

PoprzedniPobyt ProceduryPoprzedniegoPobytu(TdmSystem& system, std::int64_t pacjent, std::int64_t pobyt,
                                          std::int64_t zaklad)
{
    PoprzedniPobyt wynik;
    ZapytanieSystemu z(system);
    // The latest date decides, not the highest key: for stay 10, stay 5 visited in March is chosen
    // over stay 8 visited in February of the same year.
    const auto pobyty = z.Wiersze("SELECT FIRST 1 POBYT, PRZ_DATA FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND POBYT < ? "
                                  "AND ZAKLAD = ? ORDER BY PRZ_DATA DESC",
                                  {Variant(pacjent), Variant(pobyt), Variant(zaklad)});
    if (!pobyty.empty() && !pobyty[0][0].IsNull() && pobyty[0][0].AsInteger() >= 1) {
        wynik.Pobyt = pobyty[0][0].AsInteger();
        wynik.Data = pobyty[0][1].IsNull() ? 0 : pobyty[0][1].AsDateTime();
        for (const auto& w : z.Wiersze("SELECT P.KLUCZ, H.ILOSC, P.NAZWA FROM HISTORIA H, PROCEDURY P "
                                       "WHERE P.KLUCZ = H.PROCEDURA AND H.PACJENT = ? AND H.POBYT = ? AND "
                                       "H.ZAKLAD = ? ORDER BY H.DATA, H.KLUCZ",
                                       {Variant(pacjent), Variant(wynik.Pobyt), Variant(zaklad)})) {
            ProceduraPoprzedniegoPobytu p;
            p.Procedura = w[0].AsInteger();
            // A missing quantity stays an empty text, so Pozycja gives "12|", which the list
            // readers count as 1.
            if (!w[1].IsNull()) {
                std::ostringstream s;
                s << w[1].AsFloat();
                p.Ilosc = s.str();
            }
            p.Nazwa = w[2].IsNull() ? std::string() : Trim(w[2].AsString());
            wynik.Procedury.push_back(std::move(p));
        }
    }
    if (wynik.Procedury.empty())
        throw Error("Brak danych o poprzedniej wizycie / procedurach wizyty");
    return wynik;
}

std::int64_t ProceduraWgSymbolu(TdmSystem& system, const std::string& symbol)
{
    const std::string tekst = UpperCase(Trim(symbol));
    // Stays 0 when the symbol is empty or too long, so those cases end in the same error without a
    // query.
    std::int64_t klucz = 0;
    // No code is longer than the column holding it.
    if (!tekst.empty() && tekst.size() <= 15) {
        TdmWork work(system);
        // A null or blank AKTYWNA counts as active. If several procedures share the code, the
        // lowest key is taken.
        DataSetField* f = work.QelDataSet.QuickExecSQL(
            "SELECT FIRST 1 KLUCZ FROM PROCEDURY WHERE UPPER(TRIM(MKPM)) = ? AND "
            "(COALESCE(TRIM(AKTYWNA), '') = '' OR UPPER(AKTYWNA) <> 'N') ORDER BY KLUCZ",
            "KLUCZ", {Variant(tekst)});
        klucz = f && !f->IsNull() ? f->AsInteger() : 0;
        work.QelDataSet.Close();
    }
    if (klucz < 1)
        throw Error("Brak procedury o podanym symbolu");
    return klucz;
}

void SprawdzUsuwanieProcedury(TdmSystem& system, std::int64_t historia)
{
    TdmWork work(system);
    DataSetField* f = work.QelDataSet.QuickExecSQL(
        "SELECT COUNT(*) AS ILE FROM JGP_AOS_OBCE_PROCEDURY WHERE HISTORIA = ?", "ILE", {Variant(historia)});
    const bool dolaczona = f && !f->IsNull() && f->AsInteger() > 0;
    work.QelDataSet.Close();
    if (dolaczona)
        throw Error("Procedura rozliczona dla innej wizyty");
}

void OdlaczProcedureObca(TdmSystem& system, std::int64_t historia)
{
    TdmWork work(system);
    system.RunTransaction([&] {
        work.QelDataSet.QuickExecSQL("DELETE FROM JGP_AOS_OBCE_PROCEDURY WHERE HISTORIA = ?", {},
                                     {Variant(historia)});
    });
    work.QelDataSet.Close();
}

void UstawZalacznikiHistorii(TdmHistoria& historia, std::int64_t klucz)
{
    TQelClientDataSet& h = historia.Historia;
    if (!h.Active() || h.IsEmpty())
        return;
    // A row already in edit or insert is left in that state, and its other pending changes are
    // saved together with GRAFIKA.
    if (h.State() == TDataSetState::dsBrowse)
        h.Edit();
    if (klucz > 0)
        h.FieldByName("GRAFIKA").SetAsInteger(klucz);
    else
        h.FieldByName("GRAFIKA").Clear();
    historia.HistoriaZapisz();
}

StanyProcedur WyliczStanyProcedur(const DaneStanowProcedur& d)
{
    StanyProcedur s;
    if (!d.Obiekt)
        return s;
    s.WIZYTADOSTEPNA = d.WizytaDostepna;
    s.SAPROCEDURYPACJENTA = d.JestWiersz;
    s.JESTPACJENT = d.JestPacjent;
    s.JESTWIZYTA = d.JestWizyta;
    s.EDIT = d.Edycja;
    s.DOZODOREDIT = d.EdycjaDozodoru;
    s.ANULOWANAPROCEDURA = d.JestWiersz && d.AnulowanaProcedura;
    s.ANULOWANAWIZYTA = d.JestWizyta && d.AnulowanaWizyta;
    s.BIEZACA = d.JestWiersz && d.Biezaca;
    s.EDYCJAZEWNETRZNA = d.EdycjaZewnetrzna;
    // An unavailable visit counts as blocked, which also switches off PrzyciskWykonawcy, whose
    // condition does not test WIZYTADOSTEPNA itself.
    s.BLOKADAZEWNETRZNA = d.BlokadaZewnetrzna || !d.WizytaDostepna;
    s.PROCEDURYDONFZ = d.DolaczoneWarunki;
    s.ISDATA = s.JESTWIZYTA && s.SAPROCEDURYPACJENTA;
    s.ZAZNACZONOPROCEDURY = d.Zaznaczone;
    s.CANEDIT = s.WIZYTADOSTEPNA && s.ISDATA && s.BIEZACA && !s.ANULOWANAWIZYTA && !s.ANULOWANAPROCEDURA &&
                !s.EDYCJAZEWNETRZNA && !s.BLOKADAZEWNETRZNA && d.PrawoEdycji;
    // Existing attachments stay reachable without the edit right and on a row that is not current
    // for the session; DICOM has no such exception.
    s.ZALACZNIKI = (d.PrawoEdycji && s.BIEZACA) || (d.JestWiersz && d.SaZalaczniki);
    s.DICOM = d.PrawoEdycji && s.BIEZACA;
    // Unlike CANEDIT it leaves out both cancellation flags, so a cancelled procedure turns off
    // CANEDIT but not this button.
    s.PrzyciskWykonawcy =
        s.ISDATA && s.BIEZACA && d.PrawoEdycji && !s.EDYCJAZEWNETRZNA && !s.BLOKADAZEWNETRZNA;
    return s;
}

} // namespace qel
