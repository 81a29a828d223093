/*
 * Keeps a patient's certificates with the ZUS data tied to them: payers, the sendings of each
 * payer and the documents of each sending. While SynchronizacjaZwolnienia is on, a scroll in
 * Zwolnienia reopens Platnicy, whose scroll reopens Wysylki, whose scroll reopens Dokumenty. Row
 * numbers are drawn in the BeforePost handlers and rows are saved through Zapisz, which turns a
 * key taken by another workstation into a plain message. query_ serves single reads and deletions,
 * calcQuery_ the calculated fields, so neither overwrites the other's result. ZUS rows are found
 * by NUMER, which PrzydzielNumerZwolnienia gives.
 */
#include "dZwolnienia.h"

#include "QelSecret.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelIdentyfikatory.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "oTestyNFZiPodpisu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace qel {

namespace {

// Whether a write failed because the key was taken by another workstation
// at the same moment: the key itself, or the wait for its row.
bool KluczZajety(const std::exception_ptr& cause, const std::string& klucz)
{
    if (!cause)
        return false;
    try {
        std::rethrow_exception(cause);
    } catch (const std::exception& e) {
        // Constraint names are compared without regard to case. A write conflict counts as a taken
        // key whatever klucz is, since the other workstation may not have committed its row yet.
        // Exceptions outside std::exception fall through to false.
        return UpperCase(ViolatedConstraint(e)) == UpperCase(klucz) || IsWriteConflict(e);
    } catch (...) {
    }
    return false;
}

std::int64_t Calkowita(const Variant& v)
{
    // SELECT MAX over no rows yields null, so the callers' 1 + Calkowita(...) starts a numbering
    // at 1.
    return v.IsNull() ? 0 : v.AsInteger();
}

} // namespace

// Links each dataset with its provider, table and handlers. Nothing is opened here; the first open
// of Zwolnienia or Platnicy sets the cascade going.
TdmZwolnienia::TdmZwolnienia(TdmSystem& system, ZwolnieniaKontekst kontekst)
    : system_(system), kontekst_(std::move(kontekst))
{
    dmZUS_ = std::make_unique<zus::TdmZUS_2021>(kontekst_.Zus);
    // Six go to the datasets in the order of the array below, by index, and the last to the
    // document look-ups. A dataset added to the array needs a provider more and moves the index
    // used for the look-ups.
    providers_ = system_.NewProviders(7);
    // The seventh serves the look-ups of the e-ZLA documents.
    zus::ZrodlaDokumentowZUS zrodla;
    zrodla.Provider = providers_[6];
    zrodla.FirmaJednostki = kontekst_.FirmaJednostki;
    zrodla.ZmienneProgramu = kontekst_.ZmienneProgramu;
    zrodla.Parametry = kontekst_.Params;
    dmZUS_->SetZrodlaDokumentow(std::move(zrodla));
    struct Ustawienie {
        TQelClientDataSet* ds;
        const char* name;
        const char* table;
    };
    const Ustawienie ustawienia[] = {{&Zwolnienia, "Zwolnienia", "ZWOLNIENIA"},
                                     {&Platnicy, "Platnicy", "PLATNICY_ZWOLNIENIA"},
                                     {&Wysylki, "Wysylki", "WYSYLKA_ZWOLNIENIA"},
                                     {&Dokumenty, "Dokumenty", "DOKUMENTY_ZWOLNIENIA"},
                                     {&query_, "ZwolnieniaZapytanie", ""},
                                     {&calcQuery_, "ZwolnieniaWyliczenia", ""}};
    for (std::size_t i = 0; i < std::size(ustawienia); ++i) {
        TQelClientDataSet& ds = *ustawienia[i].ds;
        ds.Name = ustawienia[i].name;
        ds.UpdateTableName = ustawienia[i].table;
        ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        ds.SetProvider(providers_[i]);
        // The two query datasets only read or run single statements, so user data are saved for
        // the four tables alone.
        ds.SaveUserDataOnChanges = &ds != &query_ && &ds != &calcQuery_;
    }
    // The data tests of the four tables accept every row.
    auto accept = [](TQelClientDataSet&, TQelFields&, TQelDataTestMode, std::string&) {
        return TQelDataTestResult::qeldtOK;
    };
    for (TQelClientDataSet* ds : {&Zwolnienia, &Platnicy, &Wysylki, &Dokumenty})
        ds->OnQelDataSetDataTest = accept;
    Zwolnienia.QelCalcMode = TQelCalcMode::qelcmOnBoth;
    // The number encodes the type: above 0 a text of that width, 0 a Boolean, -1 a date and -2 an
    // integer. So {"UbPesel", 11} is an 11-character text and {"Dni", -2} an integer.
    static const std::pair<const char*, int> kPolaZwolnienia[] = {
        {"UbPesel", 11}, {"UbImie", 20}, {"UbNazwisko", 50}, {"UbNazwiskoImie", 70}, {"UbTypDowodu", 1},
        {"UbDowod", 13}, {"UBKraj", 2}, {"UbKodPoczt", 6}, {"UbMiejscowosc", 40}, {"UbUlica", 50}, {"UbDom", 10},
        {"UbLokal", 5}, {"UbDataUr", -1}, {"OpDataUr", -1}, {"LekImie", 20}, {"LekNazwisko", 50},
        {"LekSymbol", 50}, {"LekOpis", 70}, {"NazwaZakladu", 80}, {"Dni", -2}, {"Kontynuacja", 0},
        {"DniOgolem", -2}, {"OpisKontynuacji", 60}, {"UbDataUrS", 10}, {"OpDataUrS", 10}, {"OdDniaS", 10},
        {"DoDniaS", 10}, {"DataS", 10}, {"SzpitalOdS", 10}, {"SzpitalDoS", 10}, {"SaDaneWysylki", 0},
        {"WyslanoDoZus", 0}, {"SaDoWyslania", 0}, {"SaBledy", 0}, {"BrakNumeracji", 0}, {"BrakPodpisu", 0},
        {"FirmyBezPUE", 0}, {"OpisZmianZUS", 150}, {"InformacjaDlaLekarza", 100}};
    for (const auto& [nazwa, rozmiar] : kPolaZwolnienia)
        Zwolnienia.AddField(nazwa,
                            rozmiar == -1   ? TFieldType::ftDateTime
                            : rozmiar == -2 ? TFieldType::ftInteger
                            : rozmiar == 0  ? TFieldType::ftBoolean
                                            : TFieldType::ftString,
                            rozmiar > 0 ? rozmiar : 0, TFieldKind::fkCalculated);
    // Each group is named by its first field, and WyliczPolaZwolnienia asks CanCalculate for that
    // very name before it fills in the whole group. Renaming the field in one place only would
    // part the two.
    Zwolnienia.SetQelCalcDependency({"UbPesel=pacjent;dlakogo", "LekNazwisko=lekarz", "NazwaZakladu=zaklad"});
    Zwolnienia.OnCalcFields = [this](TQelFields& f) { WyliczPolaZwolnienia(f); };
    // UBEZPIECZONY comes from the query, not from the fields added above, so its change handler is
    // attached after each open.
    Zwolnienia.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormaty(ds, false);
        ds.FieldByName("UBEZPIECZONY").SetOnChange([this](DataSetField&) { ZwolnieniaUBEZPIECZONYChange(); });
    };
    Dokumenty.AfterOpen = [this](TQelClientDataSet& ds) { UstawFormaty(ds, false); };
    Wysylki.AfterOpen = [this](TQelClientDataSet& ds) { UstawFormaty(ds, true); };

    Zwolnienia.BeforeEdit = [this](TQelClientDataSet&) { ZwolnieniaBeforeEdit(); };
    Zwolnienia.BeforePost = [this](TQelClientDataSet&) { ZwolnieniaBeforePost(); };
    Zwolnienia.AfterPost = [this](TQelClientDataSet&) {
        if (objDaneWizyty)
            objDaneWizyty->AkcjaAfterPost(false, 0, false, true, "");
    };
    Zwolnienia.BeforeDelete = [this](TQelClientDataSet&) { ZwolnieniaBeforeDelete(); };
    Zwolnienia.AfterScroll = [this](TQelClientDataSet&) {
        if (SynchronizacjaZwolnienia)
            SynchronizujZUS();
    };
    // Closing the certificates has to empty the ZUS tables as well. SynchronizujZUS closes the
    // three tables first and stops when Zwolnienia is not active, so the same handler serves both
    // events.
    Zwolnienia.AfterClose = Zwolnienia.AfterScroll;
    Platnicy.BeforePost = [this](TQelClientDataSet&) { PlatnicyBeforePost(); };
    Wysylki.BeforePost = [this](TQelClientDataSet&) { WysylkiBeforePost(); };
    Dokumenty.BeforePost = [this](TQelClientDataSet&) { DokumentyBeforePost(); };

    // The cascade, only while the ZUS tables follow the certificate.
    Platnicy.AfterScroll = [this](TQelClientDataSet& ds) {
        if (!SynchronizacjaZwolnienia)
            return;
        // The lower tables are closed before the state is looked at, so an appended or missing
        // payer does not keep showing the sendings of the previous one. They are opened again only
        // for a stored row in browse state with a number.
        Dokumenty.Close();
        Wysylki.Close();
        if (ds.Active() && !ds.IsEmpty() && ds.State() == TDataSetState::dsBrowse && FieldInt(ds, "NUMER") > 0)
            Otworz(Wysylki,
                   "SELECT * FROM Wysylka_zwolnienia WHERE numer = ? AND platnik = ? ORDER BY numer, platnik, wysylka",
                   {Variant(FieldInt(ds, "NUMER")), Variant(FieldInt(ds, "LP"))});
    };
    Wysylki.AfterScroll = [this](TQelClientDataSet& ds) {
        if (!SynchronizacjaZwolnienia)
            return;
        // The same rule one level down: the documents of the former sending go first, and an
        // appended sending starts without any.
        Dokumenty.Close();
        if (ds.Active() && !ds.IsEmpty() && ds.State() == TDataSetState::dsBrowse && FieldInt(ds, "NUMER") > 0)
            Otworz(Dokumenty,
                   "SELECT * FROM Dokumenty_zwolnienia WHERE numer = ? AND platnik = ? AND wysylka = ? "
                   "ORDER BY numer, platnik, wysylka, lp",
                   {Variant(FieldInt(ds, "NUMER")), Variant(FieldInt(ds, "PLATNIK")),
                    Variant(FieldInt(ds, "WYSYLKA"))});
    };

    // The calculated fields of the ZUS tables.
    auto pola = [](TQelClientDataSet& ds, std::initializer_list<std::pair<const char*, int>> lista) {
        // A shorter code than for the certificate: 0 is a Boolean and any other number the width
        // of a text.
        for (const auto& [nazwa, rozmiar] : lista)
            ds.AddField(nazwa, rozmiar == 0 ? TFieldType::ftBoolean : TFieldType::ftString, rozmiar,
                        TFieldKind::fkCalculated);
    };
    pola(Platnicy, {{"OpisPlatnika", 80},
                    {"IdPlatnika", 20},
                    {"RodzajIdentyfikatora", 1},
                    {"EOpis", 100},
                    {"OpisAktualny", 15},
                    {"OpisPUE", 3},
                    {"OpisPowiadamianie", 3}});
    pola(Wysylki, {{"OpisPrzypadku", 100}, {"OstatniaWysylka", 0}});
    pola(Dokumenty, {{"OpisStatusu", 20}});
    Platnicy.OnCalcFields = [this](TQelFields& f) { PolaPlatnika(f); };
    Wysylki.OnCalcFields = [this](TQelFields& f) { PolaWysylki(f); };
    Dokumenty.OnCalcFields = [this](TQelFields& f) { PolaDokumentu(f); };
}

TdmZwolnienia::~TdmZwolnienia()
{
    // The e-ZLA module goes first: it may still end a channel session.
    dmZUS_.reset();
    // The handlers capture this and reopen lower tables. They are taken off before the release, so
    // that a scroll or close during it cannot start the cascade on datasets already let go.
    for (TQelClientDataSet* ds : {&Dokumenty, &Wysylki, &Platnicy, &Zwolnienia})
        ds->AfterScroll = nullptr;
    Zwolnienia.AfterClose = nullptr;
    ReleaseModule(system_, {&Dokumenty, &Wysylki, &Platnicy, &Zwolnienia, &query_, &calcQuery_},
                  std::span(providers_));
}

// The day comes from the context when it supplies a function, else from the system clock. The time
// is cut off, so a new certificate gets whole days.
TDateTime TdmZwolnienia::Dzis() const
{
    return DateOf(kontekst_.Dzis ? kontekst_.Dzis() : Today());
}

// Without Formats the datasets keep their own display format. Sendings show the time as well,
// certificates and documents only the day.
void TdmZwolnienia::UstawFormaty(TQelClientDataSet& ds, bool zCzasem)
{
    if (!kontekst_.Formats)
        return;
    UstawFormatDaty(ds, kontekst_.Formats->ReadAsString("Display", zCzasem ? "DateTimeFormat" : "DateFormat"));
}

// Runs on query_ and so replaces whatever result it holds. Copy the values needed from query_
// before calling this, directly or through a BeforePost handler.
Variant TdmZwolnienia::Wartosc(const std::string& sql, const std::vector<Variant>& params)
{
    return FirstValue(query_, sql, params);
}

// haslo has three states: none, an empty text and a password. The key is loaded in the first and
// the last; only an empty text goes on with an empty key.
void TdmZwolnienia::ZapiszPoswiadczenieZUS(const TQelParamList& systemIni, const std::string& uzytkownik,
                                          const std::optional<std::string>& haslo)
{
    // The key is read before the transaction: a missing one changes nothing.
    const SecretKey klucz = haslo && haslo->empty() ? SecretKey() : LoadSecretKey(systemIni);
    system_.RunTransaction([&] {
        // The variables are one text, read, changed in part and written back whole. The row lock
        // lasts to the end of the transaction, so a change made meanwhile by another workstation
        // is not overwritten.
        const Variant tekst = Wartosc("SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE WITH LOCK", {});
        TQelParamList zmienne(tekst.IsNull() ? std::string() : tekst.AsString());
        zus::ZapiszPoswiadczenieZUS(zmienne, uzytkownik, haslo, klucz);
        query_.QuickExecSQL("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {}, {Variant(zmienne.GetParamText())});
        query_.Close();
    });
}

void TdmZwolnienia::Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    ds.QuickExecSQL(sql, {}, params);
}

// --- certificates ---------------------------------------------------------------

void TdmZwolnienia::ZwolnieniaOtworz(const TQelOpenDataObject& o, bool ANaKoniec)
{
    // Closed before the patient is checked: a key of 0 or less leaves an empty screen instead of
    // the former patient's certificates.
    Zwolnienia.Close();
    const std::int64_t pacjent = o.IntOf("Pacjent");
    if (pacjent <= 0)
        return;
    // Every value is a parameter, the day bounds too.
    std::string warunek = "ZW.Pacjent = ?";
    std::vector<Variant> params{Variant(pacjent)};
    // Text and value are added together, which keeps the question marks and the parameters in the
    // same order whichever conditions apply.
    auto dodaj = [&](const char* tekst, Variant wartosc) {
        warunek += tekst;
        params.push_back(std::move(wartosc));
    };
    if (o.BoolOf("TylkoZwolnieniaBiezacegoZakladu"))
        dodaj(" AND ZW.Zaklad = ?", Variant(o.IntOf("Zaklad")));
    if (o.IntOf("Wizyta") > 0)
        dodaj(" AND ZW.Wizyta = ?", Variant(o.IntOf("Wizyta")));
    if (o.IntOf("Lp") > 0)
        dodaj(" AND ZW.Lp = ?", Variant(o.IntOf("Lp")));
    // The upper bound is the start of the following day and is exclusive, so a certificate with a
    // time on the last day is still found. For 3 March to 3 March the bounds are >= 3 March and <
    // 4 March.
    auto dni = [&](TDateTime od, TDateTime doDnia) {
        dodaj(" AND ZW.Data >= ?", Variant::FromDateTime(DateOf(od)));
        dodaj(" AND ZW.Data < ?", Variant::FromDateTime(DateOf(doDnia) + 1));
    };
    // 0 narrows the list to the stay or, without a stay, to the day of admission; 2 takes the
    // given range of days. Any other value, 1 included, sets no limit on the date.
    switch (o.IntOf("WarunkiZwolnienPacjenta")) {
    case 0:
        if (o.IntOf("Pobyt") > 0)
            dodaj(" AND ZW.Pobyt = ?", Variant(o.IntOf("Pobyt")));
        else
            dni(o.DateTimeOf("DataPrzyjecia"), o.DateTimeOf("DataPrzyjecia"));
        break;
    case 2:
        dni(o.DateTimeOf("DataOdZwolnienPacjenta"), o.DateTimeOf("DataDoZwolnienPacjenta"));
        break;
    default:
        break;
    }
    Otworz(Zwolnienia,
           "SELECT * FROM Zwolnienia ZW WHERE " + warunek +
               " ORDER BY ZW.Pacjent, ZW.Data, ZW.Pobyt, ZW.Zaklad, ZW.LP",
           params);
    if (ANaKoniec && !Zwolnienia.IsEmpty())
        Zwolnienia.Last();
}

// The pointer leads to the module's own dataset: it is not the caller's to delete, and the next
// open changes its contents. It may be closed when no patient was given.
TQelClientDataSet* TdmZwolnienia::ZwolnieniaOtworz(const TQelOpenDataObject& o)
{
    ZwolnieniaOtworz(o, false);
    return &Zwolnienia;
}

// All four keys are compared as given. A stay or visit of 0 matches rows holding 0 here, while the
// overload taking an open-data object leaves such a condition out.
void TdmZwolnienia::ZwolnieniaOtworz(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad,
                                     std::int64_t AWizyta)
{
    Otworz(Zwolnienia,
           "SELECT * FROM Zwolnienia ZW WHERE ZW.Pacjent = ? AND ZW.Pobyt = ? AND ZW.Zaklad = ? AND ZW.Wizyta = ? "
           "ORDER BY ZW.LP",
           {Variant(APacjent), Variant(APobyt), Variant(AZaklad), Variant(AWizyta)});
}

// Does for a new row what ZwolnieniaBeforeEdit does for an existing one. The keys are passed in
// because the row does not exist yet; without a visit object nothing is tested.
void TdmZwolnienia::ZwolnieniaTestNFZiPodpisuBeforeInsert(std::int64_t APacjent, std::int64_t APobyt,
                                                          std::int64_t AWizyta)
{
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(APacjent, APobyt, AWizyta, false, true, 0, false, false, false, "", false);
}

// The doctor, the visit test and the look-up of the indication come before Append, so a refusal
// there leaves no half-made row in the list.
void TdmZwolnienia::ZwolnieniaAppend(const TQelOpenDataObject& o, const std::string& AChoroba)
{
    if (Lekarz == 0)
        throw Error("Brak danych o lekarzu");
    ZwolnieniaTestNFZiPodpisuBeforeInsert(o.IntOf("pacjent"), o.IntOf("pobyt"), o.IntOf("wizyta"));
    std::string wskazania;
    if (auto* zaklady = o.GetQelObjectAs<ModulNazwany<TdmZaklady>>("dmZaklady"); zaklady && zaklady->modul) {
        // The units module's field of the indication, which the units editor
        // writes; else the key "ZwWskazania" of section "Domyslne" of the
        // current unit's settings, where the field's own layout does not look.
        TQelClientDataSet& memo = zaklady->modul->ZakladyMemo;
        if (memo.Active() && !memo.IsEmpty())
            if (DataSetField* f = memo.FindField("ZwWskazania"))
                wskazania = Trim(f->AsString());
        TQelClientDataSet& jednostka = zaklady->modul->Zaklady;
        if (wskazania.empty() && jednostka.Active() && !jednostka.IsEmpty())
            wskazania = Trim(TQelParamList(FieldTextIfPresent(jednostka, "DANE"))
                                 .ReadAsString("Domyslne", "ZwWskazania", ""));
    }
    // An open list is used as it stands, with its own conditions; only a closed one is opened for
    // this visit.
    if (!Zwolnienia.Active())
        ZwolnieniaOtworz(o.IntOf("pacjent"), o.IntOf("pobyt"), o.IntOf("zaklad"), o.IntOf("wizyta"));
    Zwolnienia.Append();
    Zwolnienia.FieldByName("LEKARZ").SetAsInteger(Lekarz);
    Zwolnienia.FieldByName("PACJENT").SetAsInteger(o.IntOf("pacjent"));
    Zwolnienia.FieldByName("POBYT").SetAsInteger(o.IntOf("pobyt"));
    Zwolnienia.FieldByName("ZAKLAD").SetAsInteger(o.IntOf("zaklad"));
    Zwolnienia.FieldByName("WIZYTA").SetAsInteger(o.IntOf("wizyta"));
    // Taken once for the three dates: separate calls around midnight could put the end of the
    // certificate on another day than its start.
    const TDateTime dzis = Dzis();
    for (const char* pole : {"DATA", "ODDNIA", "DODNIA"})
        Zwolnienia.FieldByName(pole).SetAsDateTime(dzis);
    if (!AChoroba.empty())
        Zwolnienia.FieldByName("CHOROBA").SetAsString(AChoroba);
    // "0" means a certificate for the patient. ZwolnieniaBeforePost refuses it as soon as DLAKOGO
    // points to somebody else, so choosing a carer requires changing this too.
    Zwolnienia.FieldByName("KREWNY").SetAsString("0");
    Zwolnienia.FieldByName("WSKAZANIA").SetAsString(wskazania.empty() ? std::string("1") : wskazania);
}

// Copies the person's workplace and home address into the payer columns of the certificate. For a
// person not found the values are empty, which clears the data of the one chosen before.
void TdmZwolnienia::OpiszUbezpieczonego(std::int64_t AKlucz)
{
    // Edit runs ZwolnieniaBeforeEdit, where the user may refuse; that happens before the first
    // column is changed. A row already being edited or inserted goes on as it is.
    if (Zwolnienia.State() == TDataSetState::dsBrowse)
        Zwolnienia.Edit();
    Zwolnienia.FieldByName("DLAKOGO").SetAsInteger(AKlucz);
    query_.QuickExecSQL("SELECT ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL, DANE, Nazwisko, Imie, "
                        "Pesel, Nip FROM Pacjenci WHERE klucz = ?",
                        {}, {Variant(AKlucz)});
    const bool jest = !query_.IsEmpty();
    auto z = [&](const char* pole) { return jest ? Trim(query_.FieldByName(pole).AsString()) : std::string(); };
    const TQelParamList dane(jest ? query_.FieldByName("DANE").AsString() : std::string());
    const std::string nip = UsunKreskiISpacje(dane.ReadAsString("MiejscePracy", "Frm_NIP", ""));
    std::string typ = Trim(dane.ReadAsString("MiejscePracy", "Frm_NIP_TYP", ""));
    // An identifier without a type is taken as a NIP: "0" here is what UtworzZLA writes as kind
    // "1".
    if (typ.empty() && !nip.empty())
        typ = "0";
    const std::string nazwa = dane.ReadAsString("MiejscePracy", "Frm_nazwa", "");
    const std::string adres[] = {z("ADRKODPOCZTOWY"), z("ADRMIEJSCOWOSC"), z("ADRULICA"), z("ADRDOM"), z("ADRLOKAL")};
    query_.Close();
    // Texts longer than a column are cut to its width.
    auto ustaw = [&](const char* pole, const std::string& wartosc) {
        // A size of 0 means that the column has no width to cut to.
        DataSetField& f = Zwolnienia.FieldByName(pole);
        f.SetAsString(f.Size() > 0 ? LeftChars(wartosc, static_cast<std::size_t>(f.Size())) : wartosc);
    };
    ustaw("PLT_NIP", nip);
    ustaw("PLT_NIP_TYP", typ);
    ustaw("PLT_NAZWA", nazwa);
    ustaw("PLT_KODPOCZT", adres[0]);
    ustaw("PLT_MIEJSC", adres[1]);
    ustaw("PLT_ULICA", adres[2]);
    ustaw("PLT_DOM", adres[3]);
    ustaw("PLT_LOKAL", adres[4]);
}

// For the codes "2" and "4" the insured person is entered as their own payer, with the PESEL or
// else the NIP as identifier and first name and surname as the name.
void TdmZwolnienia::ZwolnieniaUBEZPIECZONYChange()
{
    if (!Editing(Zwolnienia))
        return;
    const std::string ubezpieczony = TrimmedText(Zwolnienia, "UBEZPIECZONY");
    // A payer identifier already filled in is left alone, so changing the code back and forth does
    // not overwrite what was typed.
    if ((ubezpieczony != "2" && ubezpieczony != "4") || !TrimmedText(Zwolnienia, "PLT_NIP").empty())
        return;
    query_.QuickExecSQL("SELECT Nazwisko, Imie, Pesel, Nip FROM Pacjenci WHERE klucz = ?", {},
                        {Variant(FieldInt(Zwolnienia, "DLAKOGO"))});
    if (query_.IsEmpty()) {
        query_.Close();
        return;
    }
    const std::string pesel = TrimmedText(query_, "PESEL");
    const std::string nip = TrimmedText(query_, "NIP");
    const std::string nazwa = TrimmedText(query_, "IMIE") + " " + TrimmedText(query_, "NAZWISKO");
    query_.Close();
    if (pesel.empty() && nip.empty())
        return;
    Zwolnienia.FieldByName("PLT_NIP").SetAsString(pesel.empty() ? nip : pesel);
    // The type has to match the identifier on the line before: "1" for a PESEL, "0" for a NIP.
    // UtworzZLA derives the kind in section V from it.
    Zwolnienia.FieldByName("PLT_NIP_TYP").SetAsString(pesel.empty() ? "0" : "1");
    Zwolnienia.FieldByName("PLT_NAZWA").SetAsString(nazwa);
}

void TdmZwolnienia::ZwolnieniaBeforeEdit()
{
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(FieldInt(Zwolnienia, "PACJENT"), FieldInt(Zwolnienia, "POBYT"),
                                       FieldInt(Zwolnienia, "WIZYTA"), false, true, 0, false, false, false, "",
                                       false);
    // Set during technical saves, which change the row without the user and must not ask. The
    // visit object above is told of the edit even then.
    if (BlokadaTestuZwolnienia)
        return;
    const std::int64_t numer = FieldInt(Zwolnienia, "NUMER");
    // Asked only when payers are stored, as the ZUS documents were made from the certificate as it
    // was. Answering no raises SilentAbort, which stops the edit from starting.
    if (numer > 0 &&
        Calkowita(Wartosc("SELECT COUNT(lp) FROM Platnicy_zwolnienia WHERE numer = ?", {Variant(numer)})) > 0 &&
        !AskYesNoLines({"UWAGA", "Do zwolnienienia podłączono dane dla ZUS", "Czy kontynuować pracę ?"}))
        throw SilentAbort();
}

void TdmZwolnienia::ZwolnieniaBeforePost()
{
    // "0" says the certificate is for the patient, so another person in DLAKOGO contradicts it.
    // The opposite mismatch, a relative's code with the patient's own key, is refused when the
    // document is built.
    if (FieldInt(Zwolnienia, "PACJENT") != FieldInt(Zwolnienia, "DLAKOGO") &&
        TrimmedText(Zwolnienia, "KREWNY") == "0")
        throw Error("Błedne wskazanie dla kogo jest zwolnienie");
    const DataSetField& od = Zwolnienia.FieldByName("ODDNIA");
    const DataSetField& doDnia = Zwolnienia.FieldByName("DODNIA");
    // Equal dates pass: a certificate for one day starts and ends on it.
    if (!od.IsNull() && !doDnia.IsNull() && od.AsDateTime() > doDnia.AsDateTime())
        throw Error("Data końca zwolnienia wcześniejsza od daty początku");
    DataSetField& choroba = Zwolnienia.FieldByName("CHOROBA");
    // A null stays null. Upper case also matters for the continuation, which looks for earlier
    // certificates with exactly the same text of the disease.
    if (!choroba.IsNull())
        choroba.SetAsString(UpperCase(choroba.AsString()));
    // LP counts within the patient, stay and unit, and is drawn at the last moment. If another
    // workstation still takes the same number, PK_ZWOLNIENIA refuses the row and ZwolnieniaZapisz
    // reports kZwolnienieZajete.
    if (Zwolnienia.State() == TDataSetState::dsInsert)
        Zwolnienia.FieldByName("LP").SetAsInteger(
            1 + Calkowita(Wartosc("SELECT MAX(lp) FROM Zwolnienia WHERE pobyt = ? AND zaklad = ? AND pacjent = ?",
                                  {Variant(FieldInt(Zwolnienia, "POBYT")), Variant(FieldInt(Zwolnienia, "ZAKLAD")),
                                   Variant(FieldInt(Zwolnienia, "PACJENT"))})));
    // The data of an erroneous certificate belong only to one transferring
    // an earlier paper certificate.
    if (TrimmedText(Zwolnienia, "TRYB") != "A")
        for (const char* pole : {"BLEDYO", "BLEDYK", "OBSLUGABLEDOW", "BSERIADOK", "BNUMERDOK"})
            Zwolnienia.FieldByName(pole).Clear();
}

void TdmZwolnienia::ZwolnieniaBeforeDelete()
{
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(FieldInt(Zwolnienia, "PACJENT"), FieldInt(Zwolnienia, "POBYT"),
                                       FieldInt(Zwolnienia, "WIZYTA"), false, true, 0, false, true, false, "",
                                       false);
    // false because the certificate is going too: rereading it or saving its PRZYPADEK would work
    // on a row about to disappear. Sendings and documents with status "P" stay even so.
    UsunDaneZusNumeru(FieldInt(Zwolnienia, "NUMER"), false);
}

// Posts and applies one row. A failure comes back in either of two ways, as a count above 0 with
// the errors collected in UpdateErrorList or as a thrown ApplyError, and both have to end in the
// same message for a taken key.
void TdmZwolnienia::Zapisz(TQelClientDataSet& ds, const std::string& klucz, const char* komunikat)
{
    if (!Editing(ds))
        return;
    ds.SaveOrKeepEditing([&] {
        ds.Post();
        // The list may already hold errors of earlier saves in the same transaction. Only those
        // added from this position on are examined and reworded.
        const std::size_t przed = UpdateErrorList::Count();
        try {
            if (ds.ApplyUpdates(0) > 0) {
                // Collected for the owner's transaction, which rolls back.
                const std::vector<std::exception_ptr> przyczyny = UpdateErrorList::Causes();
                bool zajety = false;
                for (std::size_t i = przed; i < przyczyny.size(); ++i)
                    if (KluczZajety(przyczyny[i], klucz)) {
                        UpdateErrorList::Reword(i, komunikat);
                        zajety = true;
                    }
                const std::vector<std::string> bledy = UpdateErrorList::Errors();
                // A taken key in any of the new errors decides the message; otherwise the latest
                // collected error is shown, or an empty text when there is none.
                throw Error(zajety ? std::string(komunikat) : bledy.empty() ? std::string() : bledy.back());
            }
        } catch (const ApplyError& e) {
            // Reworded only when every cause is the taken key. With another cause among them the
            // original error goes on, or the message would hide it.
            if (!e.Causes().empty() &&
                std::all_of(e.Causes().begin(), e.Causes().end(),
                            [&](const std::exception_ptr& c) { return KluczZajety(c, klucz); }))
                throw ApplyError(komunikat, e.Causes());
            throw;
        }
    });
}

// The name has to be that of the constraint in the database, as it is compared with the one the
// server reports.
void TdmZwolnienia::ZwolnieniaZapisz()
{
    Zapisz(Zwolnienia, "PK_ZWOLNIENIA", kZwolnienieZajete);
}

void TdmZwolnienia::ZwolnieniaAnuluj()
{
    if (Editing(Zwolnienia))
        Zwolnienia.Cancel();
}

void TdmZwolnienia::ZwolnieniaUsun()
{
    if (!Zwolnienia.Active() || Zwolnienia.IsEmpty())
        return;
    // Delete runs ZwolnieniaBeforeDelete first, so the unsent ZUS rows are removed before the
    // deletion of the certificate itself is applied.
    Zwolnienia.Delete();
    try {
        if (Zwolnienia.ApplyUpdates(0) > 0) {
            Zwolnienia.CancelUpdates();
            const std::vector<std::string> bledy = UpdateErrorList::Errors();
            throw Error(bledy.empty() ? std::string() : bledy.back());
        }
    } catch (...) {
        // The refused deletion is taken back: the certificate stays listed.
        Zwolnienia.CancelUpdates();
        throw;
    }
}

void TdmZwolnienia::ZwolnieniaWyczysc()
{
    Zwolnienia.Close();
}

// Gives the certificate the number that payers, sendings and documents refer to. It does nothing
// when the row in hand already has one, so it can be called before each use of the ZUS data.
void TdmZwolnienia::PrzydzielNumerZwolnienia()
{
    if (!Zwolnienia.Active() || Zwolnienia.IsEmpty() || FieldInt(Zwolnienia, "NUMER") != 0)
        return;
    // Remembered because the two cases end differently below: an edit begun here can be dropped,
    // one begun by the user holds changes that must not be lost.
    const bool wEdycji = Editing(Zwolnienia);
    if (!wEdycji)
        Zwolnienia.Edit();
    // The stored row decides: locked for this transaction, it gets a number
    // only while it has none; a number another workstation gave stays.
    std::int64_t numer = 0;
    try {
        // A certificate not stored yet finds no row here, which counts as having no number. For a
        // stored one the lock makes a second workstation wait or fail instead of drawing another
        // number.
        numer = Calkowita(Wartosc("SELECT NUMER FROM Zwolnienia WHERE pacjent = ? AND pobyt = ? AND zaklad = ? AND "
                                  "lp = ? WITH LOCK",
                                  {Variant(FieldInt(Zwolnienia, "PACJENT")), Variant(FieldInt(Zwolnienia, "POBYT")),
                                   Variant(FieldInt(Zwolnienia, "ZAKLAD")), Variant(FieldInt(Zwolnienia, "LP"))}));
    } catch (const std::exception& e) {
        if (IsWriteConflict(e))
            throw Error(kNumerZwolnieniaZajety);
        throw;
    }
    if (numer > 0 && !wEdycji) {
        // Given meanwhile by another workstation: the stored row is read again.
        Zwolnienia.Cancel();
        OdswiezZwolnienia();
        return;
    }
    if (numer <= 0) {
        // The number comes from a generator of unique keys, not from MAX + 1, so two certificates
        // do not compete for the same one.
        numer = Calkowita(Wartosc("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN", {}));
        if (numer <= 0)
            throw Error("Nie można nadać numeru zwolnieniu");
    }
    // During the user's own edit a number given by another workstation arrives here as well: it is
    // put into the edited row instead of rereading it, and the pending changes survive.
    Zwolnienia.FieldByName("NUMER").SetAsInteger(numer);
    Zapisz(Zwolnienia, "ZWOLNIENIA_NUMER", kNumerZwolnieniaZajety);
}

// Repeats the last query with the same text and parameters, so the list keeps its conditions, and
// returns to the same certificate.
void TdmZwolnienia::OdswiezZwolnienia()
{
    // Key, query and parameters are copied before Close, since the field values cannot be read
    // from a closed dataset.
    const std::vector<Variant> klucz{Zwolnienia.FieldByName("PACJENT").Value(), Zwolnienia.FieldByName("POBYT").Value(),
                                     Zwolnienia.FieldByName("ZAKLAD").Value(), Zwolnienia.FieldByName("LP").Value()};
    const std::string sql = Zwolnienia.CommandText;
    const std::vector<Variant> params = Zwolnienia.Params;
    Zwolnienia.Close();
    Otworz(Zwolnienia, sql, params);
    Zwolnienia.Locate("PACJENT;POBYT;ZAKLAD;LP", klucz);
}

// --- calculated fields ------------------------------------------------------

namespace {

std::int64_t Dni(TDateTime od, TDateTime doDnia)
{
    // Both ends count and times of day are ignored: the 3rd to the 5th gives 5 - 3 + 1 = 3, and a
    // single day gives 1.
    return static_cast<std::int64_t>(std::floor(doDnia)) - static_cast<std::int64_t>(std::floor(od)) + 1;
}

} // namespace

// Runs while rows are being read, so it works on calcQuery_ and leaves query_ to the code that may
// be in the middle of using it. Steps 1 to 3 are repeated only when CanCalculate allows it; the
// rest is worked out each time.
void TdmZwolnienia::WyliczPolaZwolnienia(TQelFields& Fields)
{
    TQelFields& f = Fields;
    const std::int64_t pacjent = f.IntOf("Pacjent");
    // An empty DlaKogo means that the patient is the insured person.
    const std::int64_t ubezpieczony = f.IntOf("DlaKogo") > 0 ? f.IntOf("DlaKogo") : pacjent;
    const std::int64_t lekarz = f.IntOf("lekarz");
    const std::int64_t zaklad = f.IntOf("zaklad");
    const std::int64_t numer = f.IntOf("numer");
    auto tekst = [&](const char* pole, const std::string& wartosc) { f.FieldByName(pole).SetAsString(wartosc); };
    auto kolumna = [&](const char* nazwa) { return Trim(calcQuery_.FieldByName(nazwa).AsString()); };
    auto data = [&](const char* nazwa) {
        const DataSetField& d = calcQuery_.FieldByName(nazwa);
        return d.IsNull() ? TDateTime(0) : d.AsDateTime();
    };

    // 1. The insured person.
    if (f.CanCalculate("UbPesel") && ubezpieczony > 0) {
        calcQuery_.QuickExecSQL("SELECT Pesel, Nazwisko, Imie, Nip, TypDowodu, Dowod, DataUrodzenia, AdrMiejscowosc, "
                                "AdrKodPocztowy, AdrUlica, AdrDom, AdrLokal, AdrPanstwo, AdrSkrytka FROM Pacjenci "
                                "WHERE klucz = ?",
                                {}, {Variant(ubezpieczony)});
        const bool jest = !calcQuery_.IsEmpty();
        // For a person not found each text becomes empty, so the fields do not keep the data of
        // the person chosen before.
        auto k = [&](const char* nazwa) { return jest ? kolumna(nazwa) : std::string(); };
        const std::string pesel = k("PESEL");
        tekst("UbPesel", pesel);
        tekst("UbImie", k("IMIE"));
        tekst("UbNazwisko", k("NAZWISKO"));
        tekst("UbNazwiskoImie", k("NAZWISKO") + " " + k("IMIE"));
        tekst("UbKodPoczt", k("ADRKODPOCZTOWY"));
        tekst("UbMiejscowosc", k("ADRMIEJSCOWOSC"));
        tekst("UbUlica", k("ADRULICA"));
        tekst("UbDom", k("ADRDOM"));
        tekst("UbLokal", k("ADRLOKAL"));
        tekst("UBKraj", k("ADRPANSTWO"));
        // A person with a PESEL shows no other document, whoever was insured before.
        tekst("UbTypDowodu", "");
        tekst("UbDowod", "");
        if (pesel.empty()) {
            // A NIP goes before the identity document and gets type "1"; a document is shown only
            // with its own type "2". Mind that in PLT_NIP_TYP the "1" goes with a PESEL instead.
            if (!k("NIP").empty()) {
                tekst("UbTypDowodu", "1");
                tekst("UbDowod", k("NIP"));
            } else {
                tekst("UbTypDowodu", "");
                if (k("TYPDOWODU") == "2") {
                    tekst("UbTypDowodu", "2");
                    tekst("UbDowod", k("DOWOD"));
                }
            }
        }
        f.FieldByName("UbDataUr").SetAsDateTime(jest ? data("DATAURODZENIA") : 0);
        calcQuery_.Close();
        // Only a carer's certificate has a cared-for person. For the patient's own the date stays
        // 0, which step 8 turns into an empty text.
        TDateTime opiekowany = 0;
        if (ubezpieczony != pacjent) {
            const Variant d = FirstValue(calcQuery_, "SELECT DataUrodzenia FROM Pacjenci WHERE klucz = ?",
                                         {Variant(pacjent)});
            opiekowany = d.IsNull() ? 0 : d.AsDateTime();
        }
        f.FieldByName("OpDataUr").SetAsDateTime(opiekowany);
    }
    // 2. The doctor.
    if (f.CanCalculate("LekNazwisko") && lekarz > 0) {
        calcQuery_.QuickExecSQL("SELECT Imie, Nazwisko, Symbol FROM Osoby WHERE klucz = ?", {}, {Variant(lekarz)});
        const bool jest = !calcQuery_.IsEmpty();
        auto k = [&](const char* nazwa) { return jest ? kolumna(nazwa) : std::string(); };
        tekst("LekImie", k("IMIE"));
        tekst("LekNazwisko", k("NAZWISKO"));
        tekst("LekSymbol", k("SYMBOL"));
        tekst("LekOpis", k("NAZWISKO") + " " + k("IMIE"));
        calcQuery_.Close();
    }
    // 3. The unit.
    if (f.CanCalculate("NazwaZakladu") && zaklad > 0)
        tekst("NazwaZakladu", Trim(FirstValue(calcQuery_, "SELECT nazwa FROM zaklady WHERE klucz = ?",
                                              {Variant(zaklad)})
                                       .AsString()));
    // 4. The continuation: earlier certificates of the same disease ending at
    // most 61 days before the start, walked back while each starts earlier
    // than the one before (a certificate ending before it starts ends it).
    const TDateTime odDnia = f.DateOf("OdDnia");
    const TDateTime doDnia = f.DateOf("DoDnia");
    if (pacjent > 0) {
        const std::string choroba = f.TextOf("choroba");
        TDateTime d = odDnia;
        std::int64_t suma = 0;
        for (;;) {
            // Take a certificate for days 100 to 105 and an earlier one for 80 to 90. The first
            // pass looks for ends from 39 to 99, finds 90 and adds 11 days; the next looks from 19
            // to 79. If that finds nothing, the total is 6 + 11 = 17 and the text says "Razem 17
            // dni".
            const TDateTime dzien = std::floor(d);
            calcQuery_.QuickExecSQL("SELECT OdDnia, DoDnia FROM Zwolnienia WHERE Pacjent = ? AND choroba = ? AND "
                                    "DoDnia <= ? AND DoDnia >= ? ORDER BY DoDnia DESC",
                                    {}, {Variant(pacjent), Variant(choroba), Variant::FromDateTime(dzien - 1),
                                         Variant::FromDateTime(dzien - 61)});
            if (calcQuery_.IsEmpty())
                break;
            const TDateTime od = data("ODDNIA");
            const TDateTime ko = data("DODNIA");
            calcQuery_.Close();
            // Each pass has to move d back, or the loop might find the same certificates for ever.
            // This is what guarantees that it ends.
            if (!(od < d))
                break;
            suma += Dni(od, ko);
            d = od;
        }
        calcQuery_.Close();
        const std::int64_t ogolem = Dni(odDnia, doDnia) + suma;
        f.FieldByName("DniOgolem").SetAsInteger(ogolem);
        f.FieldByName("Kontynuacja").SetAsBoolean(suma > 0);
        tekst("OpisKontynuacji", suma > 0 ? "Razem " + std::to_string(ogolem) + " dni" : std::string());
    }
    // 5. The ZUS data: of current payers, but anything sent of any payer.
    bool doWyslania = false, bezPUE = false;
    // Without a number there can be no ZUS rows, so the query is saved and both flags stay false
    // for the notice in step 6.
    if (numer > 0) {
        // One pass over the sendings and one over the documents, each joined
        // to its payer: current when the payer is (AKTUALNY empty or "T").
        const char* biezacy = "(P.Lp IS NOT NULL AND COALESCE(P.Aktualny, '') IN ('', 'T'))";
        const std::string b = biezacy;
        // Both subqueries are sums without grouping and give one row each, so the CROSS JOIN gives
        // exactly one row even when nothing was sent; the sums are then null. WYSLANO alone has no
        // condition on the payer, hence the LEFT JOIN. The number is passed three times: for the
        // payers without PUE, the sendings and the documents.
        calcQuery_.QuickExecSQL(
            "SELECT W.*, D.*, (SELECT COUNT(*) FROM Platnicy_zwolnienia P WHERE P.Numer = ? AND " + b +
                " AND P.Pue = 'N') AS BEZ_PUE FROM "
                "(SELECT SUM(IIF(" + b + ", 1, 0)) AS SA_DANE, MAX(IIF(" + b + ", W.Wyslano, NULL)) AS OSTATNIA, "
                "SUM(IIF(W.Status = 'P', 1, 0)) AS WYSLANO, "
                "SUM(IIF(" + b + " AND COALESCE(W.Status, '') <> 'P', 1, 0)) AS DO_WYSLANIA, "
                "SUM(IIF(" + b + " AND W.Status IN ('O', 'B'), 1, 0)) AS BLEDY "
                "FROM Wysylka_zwolnienia W LEFT JOIN Platnicy_zwolnienia P ON P.Numer = W.Numer AND P.Lp = W.Platnik "
                "WHERE W.Numer = ?) W CROSS JOIN "
                "(SELECT SUM(IIF(" + b + " AND COALESCE(D.Status, '') <> 'P' AND (COALESCE(D.SeriaDok, '') = '' OR "
                "COALESCE(D.NumerDok, '') = ''), 1, 0)) AS BEZ_NUMERU, "
                "SUM(IIF(" + b + " AND COALESCE(D.Status, '') <> 'P' AND D.POryginal IS NULL, 1, 0)) AS BEZ_PODPISU, "
                "MAX(D.Zmieniano) AS ZMIANA_DOKUMENTOW "
                "FROM Dokumenty_zwolnienia D LEFT JOIN Platnicy_zwolnienia P ON P.Numer = D.Numer AND P.Lp = D.Platnik "
                "WHERE D.Numer = ?) D",
            {}, std::vector<Variant>(3, Variant(numer)));
        // The null sums of a certificate without rows count as 0 and give false. The result must
        // be read before Close below.
        auto ile = [&](const char* nazwa) { return Calkowita(calcQuery_.FieldByName(nazwa).Value()) > 0; };
        doWyslania = ile("DO_WYSLANIA");
        bezPUE = ile("BEZ_PUE");
        f.FieldByName("SaDaneWysylki").SetAsBoolean(ile("SA_DANE"));
        f.FieldByName("WyslanoDoZus").SetAsBoolean(ile("WYSLANO"));
        f.FieldByName("SaDoWyslania").SetAsBoolean(doWyslania);
        f.FieldByName("SaBledy").SetAsBoolean(ile("BLEDY"));
        f.FieldByName("BrakNumeracji").SetAsBoolean(ile("BEZ_NUMERU"));
        f.FieldByName("BrakPodpisu").SetAsBoolean(ile("BEZ_PODPISU"));
        f.FieldByName("FirmyBezPUE").SetAsBoolean(bezPUE);
        const TDateTime ostatnia = data("OSTATNIA");
        TDateTime m = data("ZMIANA_DOKUMENTOW");
        calcQuery_.Close();
        const TDateTime zmieniano = f.DateOf("zmieniano");
        // m becomes the later of the last sending and the last change of the documents. Sent on
        // day 10, documents changed on day 12, certificate changed on day 11: the first remark
        // applies as 10 < 11, the second does not, as 12 is later than the change.
        if (zmieniano > 0) {
            if (ostatnia > m)
                m = ostatnia;
            std::string opis;
            if (ostatnia > 0 && ostatnia < zmieniano)
                opis = "Zwolnienie zmieniano po wysyłce do ZUS";
            if (m > 0 && m < zmieniano)
                AppendWithSeparator(opis, ", ", "Dane w dokumentach dla ZUS mogą być niezgodne ze zwolnieniem");
            tekst("OpisZmianZUS", opis);
        }
    }
    // 6. The notice for the doctor.
    const std::int64_t przypadek = f.IntOf("Przypadek");
    const bool anulowanie = przypadek == 2 || przypadek == 3 || (przypadek >= 5 && przypadek <= 9);
    // The patient is to be told only when nothing waits to be sent and the profile is not marked
    // "T". In other cases an annulment can still get the notice about payers without PUE.
    if (anulowanie && !doWyslania && Trim(f.TextOf("MaProfilPUE")) != "T")
        tekst("InformacjaDlaLekarza", "Pacjenta należy powiadomić o anulowaniu zwolnienia");
    else if (bezPUE)
        tekst("InformacjaDlaLekarza", "Pracodawca(-y) pacjenta nie ma(-ją) profilu w PUE");
    // 7. The days.
    f.FieldByName("Dni").SetAsInteger(Dni(odDnia, doDnia));
    // 8. The dates as texts: day, month and year with the program's separator.
    char separator = '.';
    if (kontekst_.Formats) {
        const std::string format = kontekst_.Formats->ReadAsString("Display", "DateFormat", "");
        // The first character that is neither a letter nor a space is taken: "yyyy-mm-dd" gives a
        // hyphen and texts such as 05-03-2021. The order of day, month and year stays fixed
        // whatever the setting. The dot remains when no separator is found.
        for (char c : format)
            if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ') {
                separator = c;
                break;
            }
    }
    const std::string wzor = std::string("dd") + separator + "mm" + separator + "yyyy";
    // Two of the dates read here, UbDataUr and OpDataUr, are set in step 1, so this step has to
    // come after it. A date of 0 gives an empty text.
    auto dataJakoTekst = [&](const char* pole, const char* poleTekstu) {
        const TDateTime d = f.DateOf(pole);
        tekst(poleTekstu, d > 0 ? FormatDateTime(wzor, d) : std::string());
    };
    dataJakoTekst("UbDataUr", "UbDataUrS");
    dataJakoTekst("OpDataUr", "OpDataUrS");
    dataJakoTekst("OdDnia", "OdDniaS");
    dataJakoTekst("DoDnia", "DoDniaS");
    dataJakoTekst("Data", "DataS");
    dataJakoTekst("SzpitalOd", "SzpitalOdS");
    dataJakoTekst("SzpitalDo", "SzpitalDoS");
}

// --- ZUS data ----------------------------------------------------------------------

void TdmZwolnienia::SynchronizujZUS()
{
    // Closed from the documents up and opened only at the top: the scroll of Platnicy brings in
    // the sendings and they the documents. With no certificate, or one without a number, all three
    // stay closed.
    Dokumenty.Close();
    Wysylki.Close();
    Platnicy.Close();
    if (!Zwolnienia.Active() || Zwolnienia.IsEmpty())
        return;
    const std::int64_t numer = FieldInt(Zwolnienia, "NUMER");
    if (numer > 0)
        Otworz(Platnicy, "SELECT * FROM Platnicy_zwolnienia WHERE numer = ? ORDER BY numer, lp", {Variant(numer)});
}

std::string TdmZwolnienia::Slownik(const std::string& sekcja, const std::string& klucz) const
{
    return kontekst_.Params ? kontekst_.Params->ReadAsString(sekcja, klucz, "") : std::string();
}

void TdmZwolnienia::PlatnicyAppend()
{
    const std::int64_t numer = FieldInt(Zwolnienia, "NUMER");
    // An open list of the same certificate is kept; an empty one or one of another number is read
    // again, so the new payer is not added to a foreign list. LP stays empty until
    // PlatnicyBeforePost draws it.
    if (!(Platnicy.Active() && !Platnicy.IsEmpty() && FieldInt(Platnicy, "NUMER") == numer))
        Otworz(Platnicy, "SELECT * FROM Platnicy_zwolnienia WHERE numer = ?", {Variant(numer)});
    Platnicy.Append();
    Platnicy.FieldByName("NUMER").SetAsInteger(numer);
}

std::int64_t TdmZwolnienia::NastepnaWysylka(std::int64_t numer, std::int64_t platnik)
{
    return 1 + Calkowita(Wartosc("SELECT MAX(wysylka) FROM Wysylka_zwolnienia WHERE numer = ? AND platnik = ?",
                                 {Variant(numer), Variant(platnik)}));
}

// Platnicy has to stand on the payer, with its LP already given, because both keys are taken from
// there.
void TdmZwolnienia::WysylkiAppend(std::int64_t APrzypadek, TDateTime AWystawiono)
{
    const std::int64_t numer = FieldInt(Platnicy, "NUMER");
    const std::int64_t platnik = FieldInt(Platnicy, "LP");
    if (!Wysylki.Active())
        Otworz(Wysylki, "SELECT * FROM Wysylka_zwolnienia WHERE numer = ? AND platnik = ? ORDER BY wysylka",
               {Variant(numer), Variant(platnik)});
    // A provisional number, counted per payer: after sendings 1 and 2 this one is 3.
    // WysylkiBeforePost replaces it when the row is saved.
    const std::int64_t wysylka = NastepnaWysylka(numer, platnik);
    Wysylki.Append();
    Wysylki.FieldByName("NUMER").SetAsInteger(numer);
    Wysylki.FieldByName("PLATNIK").SetAsInteger(platnik);
    Wysylki.FieldByName("WYSYLKA").SetAsInteger(wysylka);
    Wysylki.FieldByName("WYSTAWIONO").SetAsDateTime(AWystawiono);
    Wysylki.FieldByName("PRZYPADEK").SetAsInteger(APrzypadek);
    Wysylki.FieldByName("STATUS").SetAsString("D");
}

std::int64_t TdmZwolnienia::OstatniDokument(std::int64_t numer)
{
    // Documents are numbered through the whole certificate, not per payer or sending, so the
    // reference numbers derived from LP do not repeat within it.
    return Calkowita(Wartosc("SELECT MAX(lp) FROM Dokumenty_zwolnienia WHERE numer = ?", {Variant(numer)}));
}

// m is the highest LP so far. Each document takes three consecutive references, for the package,
// the original and the copy: m = 0 gives LP 1 with 0, 1 and 2, and m = 1 gives LP 2 with 3, 4 and
// 5. ZnajdzDokument finds the document by any of them.
void TdmZwolnienia::UstawNumeryDokumentu(std::int64_t m)
{
    if (m >= kDokumentowNaZwolnienie)
        throw Error(kZaDuzoDokumentow);
    Dokumenty.FieldByName("LP").SetAsInteger(m + 1);
    Dokumenty.FieldByName("NRREFPACZ").SetAsString(std::to_string(3 * m));
    Dokumenty.FieldByName("NRREFORYG").SetAsString(std::to_string(3 * m + 1));
    Dokumenty.FieldByName("NRREFKOPIA").SetAsString(std::to_string(3 * m + 2));
}

void TdmZwolnienia::DokumentyAppend()
{
    const std::int64_t numer = FieldInt(Wysylki, "NUMER");
    const std::int64_t m = OstatniDokument(numer);
    // Checked before Append, so that reaching the limit leaves no unfinished row.
    // UstawNumeryDokumentu checks again, as it is also called when the row is saved.
    if (m >= kDokumentowNaZwolnienie)
        throw Error(kZaDuzoDokumentow);
    if (!Dokumenty.Active())
        Otworz(Dokumenty, "SELECT * FROM Dokumenty_zwolnienia WHERE numer = ? AND platnik = ? AND wysylka = ? ORDER BY lp",
               {Variant(numer), Variant(FieldInt(Wysylki, "PLATNIK")), Variant(FieldInt(Wysylki, "WYSYLKA"))});
    Dokumenty.Append();
    Dokumenty.FieldByName("NUMER").SetAsInteger(numer);
    Dokumenty.FieldByName("PLATNIK").SetAsInteger(FieldInt(Wysylki, "PLATNIK"));
    Dokumenty.FieldByName("WYSYLKA").SetAsInteger(FieldInt(Wysylki, "WYSYLKA"));
    UstawNumeryDokumentu(m);
    Dokumenty.FieldByName("STATUS").SetAsString("D");
}

void TdmZwolnienia::PlatnicyZapisz()
{
    Zapisz(Platnicy, "PK_PLATNICY_ZWOLNIENIA", kPlatnikZajety);
}

void TdmZwolnienia::WysylkiZapisz()
{
    Zapisz(Wysylki, "PK_WYSYLKA_ZWOLNIENIA", kWysylkaZajeta);
}

void TdmZwolnienia::DokumentyZapisz()
{
    Zapisz(Dokumenty, "PK_DOKUMENTY_ZWOLNIENIA", kDokumentZajety);
}

void TdmZwolnienia::DokumentyAnuluj()
{
    if (Editing(Dokumenty))
        Dokumenty.Cancel();
}

void TdmZwolnienia::WysylkiBeforePost()
{
    // Drawn again in the saving transaction: the number read at the append
    // may have been taken since.
    if (Wysylki.State() == TDataSetState::dsInsert)
        Wysylki.FieldByName("WYSYLKA").SetAsInteger(
            NastepnaWysylka(FieldInt(Wysylki, "NUMER"), FieldInt(Wysylki, "PLATNIK")));
}

void TdmZwolnienia::DokumentyBeforePost()
{
    // Numbers are drawn again for a new row, as others may have been added since DokumentyAppend;
    // a stored one keeps the numbers it may already have been sent under.
    if (Dokumenty.State() == TDataSetState::dsInsert)
        UstawNumeryDokumentu(OstatniDokument(FieldInt(Dokumenty, "NUMER")));
    if (BlokadaNumeracji || !Zwolnienia.Active() || Zwolnienia.IsEmpty() || TrimmedText(Zwolnienia, "TRYB") != "A")
        return;
    const std::string seria = TrimmedText(Dokumenty, "SERIADOK");
    const std::string numer = TrimmedText(Dokumenty, "NUMERDOK");
    if (seria.empty() || numer.empty())
        return;
    // In mode "A" the series and number typed on the document are also put into both XML texts, so
    // that the columns and the documents say the same. One of the two alone changes nothing.
    for (const char* pole : {"ORYGINAL", "KOPIA"}) {
        DataSetField& f = Dokumenty.FieldByName(pole);
        f.SetAsString(dmZUS().NumeryZLA(f.AsString(), seria, numer));
    }
}

void TdmZwolnienia::PolaPlatnika(TQelFields& f)
{
    // The first name that applies is shown: the company's, then a fixed text for a payer marked as
    // sensitive, and only then the person's own surname and first name.
    const std::string nazwa = Trim(f.TextOf("NAZWA"));
    f.FieldByName("OpisPlatnika")
        .SetAsString(!nazwa.empty()                      ? nazwa
                     : Trim(f.TextOf("WRAZLIWY")) == "T" ? std::string("Płatnik wrażliwy")
                                                         : Trim(f.TextOf("NAZWISKO")) + " " + Trim(f.TextOf("IMIE")));
    const std::string nip = Trim(f.TextOf("NIP"));
    const std::string pesel = Trim(f.TextOf("PESEL"));
    f.FieldByName("IdPlatnika").SetAsString(!nip.empty() ? nip : !pesel.empty() ? pesel : Trim(f.TextOf("PASZPORT")));
    // Follows the same order as IdPlatnika above, so the kind always belongs to the identifier
    // shown.
    f.FieldByName("RodzajIdentyfikatora").SetAsString(!nip.empty() ? "1" : !pesel.empty() ? "2" : "3");
    const std::int64_t przypadek = f.IntOf("PRZYPADEK");
    const std::string status = Trim(f.TextOf("STATUS"));
    const std::string opisStatusu = Slownik("StatusWysylkiZwolnienia", status);
    std::string opis;
    // 0 means that no case was recorded yet. The status is then added only if it is neither empty
    // nor "D", the value a new sending starts with.
    if (przypadek != 0) {
        opis = Slownik("ZwolnieniaPrzypadki", std::to_string(przypadek));
        AppendWithSeparator(opis, ", ", opisStatusu);
    } else {
        opis = "Nie wysyłano do ZUS";
        if (!status.empty() && status != "D")
            AppendWithSeparator(opis, ", ", opisStatusu);
    }
    f.FieldByName("EOpis").SetAsString(opis);
    // Only "N" makes a payer out of date; an empty column reads as current.
    f.FieldByName("OpisAktualny").SetAsString(Trim(f.TextOf("AKTUALNY")) == "N" ? "Nieaktualny" : "Aktualny");
    f.FieldByName("OpisPUE").SetAsString(Trim(f.TextOf("PUE")) == "T" ? "Tak" : "Nie");
    f.FieldByName("OpisPowiadamianie").SetAsString(Trim(f.TextOf("POWIADAMIANIE")) == "T" ? "Tak" : "Nie");
}

void TdmZwolnienia::PolaWysylki(TQelFields& f)
{
    std::string opis = Slownik("ZwolnieniaPrzypadki", std::to_string(f.IntOf("PRZYPADEK")));
    AppendWithSeparator(opis, ", ", Slownik("StatusWysylkiZwolnienia", Trim(f.TextOf("STATUS"))));
    f.FieldByName("OpisPrzypadku").SetAsString(opis);
    // True when the payer has no stored sending with a higher number: of 1, 2 and 3 only the
    // third. It runs on calcQuery_, as it is worked out while rows are read.
    f.FieldByName("OstatniaWysylka")
        .SetAsBoolean(Calkowita(FirstValue(calcQuery_,
                                           "SELECT COUNT(Wysylka) FROM Wysylka_zwolnienia WHERE numer = ? AND "
                                           "platnik = ? AND wysylka > ?",
                                           {Variant(f.IntOf("NUMER")), Variant(f.IntOf("PLATNIK")),
                                            Variant(f.IntOf("WYSYLKA"))})) == 0);
}

void TdmZwolnienia::PolaDokumentu(TQelFields& f)
{
    f.FieldByName("OpisStatusu").SetAsString(Slownik("StatusWysylkiZwolnienia", Trim(f.TextOf("STATUS"))));
}

void TdmZwolnienia::PlatnicyBeforePost()
{
    // Drawn only while empty, so editing a stored payer keeps the LP that its sendings and
    // documents refer to.
    if (Platnicy.FieldByName("LP").IsNull())
        Platnicy.FieldByName("LP").SetAsInteger(
            1 + Calkowita(Wartosc("SELECT MAX(lp) FROM Platnicy_zwolnienia WHERE numer = ?",
                                  {Variant(FieldInt(Platnicy, "NUMER"))})));
}

void TdmZwolnienia::UsunDaneZus()
{
    if (!Zwolnienia.Active() || Zwolnienia.IsEmpty())
        return;
    UsunDaneZusNumeru(FieldInt(Zwolnienia, "NUMER"), true);
}

// Removes the ZUS data not marked "P" and brings the rest into line. ACertyfikatZostaje tells the
// two callers apart: true clears the data of a certificate that stays, false comes from its
// deletion and leaves the certificate row untouched.
void TdmZwolnienia::UsunDaneZusNumeru(std::int64_t numer, bool ACertyfikatZostaje)
{
    if (numer <= 0)
        return;
    const Variant n(numer);
    query_.QuickExecSQL("DELETE FROM Dokumenty_zwolnienia WHERE numer = ? AND status <> 'P'", {}, {n});
    query_.QuickExecSQL("DELETE FROM Wysylka_zwolnienia WHERE numer = ? AND status <> 'P'", {}, {n});
    // Has to follow the deletion of sendings: a payer goes only when none of its sendings is left,
    // so one with a "P" sending stays.
    query_.QuickExecSQL("DELETE FROM Platnicy_zwolnienia P WHERE P.numer = ? AND "
                        "(SELECT COUNT(W.Wysylka) FROM Wysylka_zwolnienia W "
                        "WHERE W.Numer = P.Numer AND W.Platnik = P.Lp) = 0",
                        {}, {n});
    if (ACertyfikatZostaje) {
        // Read again, on the same certificate.
        OdswiezZwolnienia();
    }
    // The payers left: each takes its last sending, read here, so that the
    // same is done with the ZUS tables following the certificate or not.
    Otworz(Platnicy, "SELECT * FROM Platnicy_zwolnienia WHERE numer = ? ORDER BY numer, lp", {n});
    // Ends as the case of the last payer in LP order, or stays 0 when no payer is left, and is
    // saved on the certificate at the end.
    std::int64_t przypadek = 0;
    for (Platnicy.First(); !Platnicy.Eof(); Platnicy.Next()) {
        query_.QuickExecSQL("SELECT FIRST 1 PRZYPADEK, WYSYLKA, STATUS FROM Wysylka_zwolnienia "
                            "WHERE numer = ? AND platnik = ? ORDER BY wysylka DESC",
                            {}, {n, Variant(FieldInt(Platnicy, "LP"))});
        // A row is always found, as payers without sendings were removed above. The values are
        // copied and query_ closed before the payer is saved, because the BeforePost handlers may
        // use query_ themselves.
        const Variant ostPrzypadek = query_.FieldByName("PRZYPADEK").Value();
        const Variant ostWysylka = query_.FieldByName("WYSYLKA").Value();
        const Variant ostStatus = query_.FieldByName("STATUS").Value();
        query_.Close();
        Platnicy.Edit();
        Platnicy.FieldByName("PRZYPADEK").SetValue(ostPrzypadek);
        Platnicy.FieldByName("WYSYLKA").SetValue(ostWysylka);
        Platnicy.FieldByName("STATUS").SetValue(ostStatus);
        Zapisz(Platnicy, "PK_PLATNICY_ZWOLNIENIA", kPlatnikZajety);
        przypadek = Calkowita(ostPrzypadek);
    }
    // With the cascade on, the tables are built up again from the certificate; otherwise the list
    // opened for the loop is closed, so that no payers are left behind.
    if (SynchronizacjaZwolnienia && ACertyfikatZostaje)
        SynchronizujZUS();
    else
        Platnicy.Close();
    if (!ACertyfikatZostaje)
        return;
    ZapiszPrzypadekZwolnienia(przypadek);
}

namespace {

// A technical save of the certificate: no question and no audit stamp,
// restored on every path.
template <class Zmiana>
void ZapiszZwolnienieTechnicznie(TdmZwolnienia& dm, Zmiana&& zmiana)
{
    // Both switches are set before Edit, because Edit already runs ZwolnieniaBeforeEdit with its
    // question.
    dm.BlokadaTestuZwolnienia = true;
    dm.Zwolnienia.SaveUserDataOnChanges = false;
    try {
        // A row the user is editing is not opened a second time; the changes pending in it are
        // saved together with this one.
        if (!Editing(dm.Zwolnienia))
            dm.Zwolnienia.Edit();
        zmiana(dm.Zwolnienia);
        dm.ZwolnieniaZapisz();
    } catch (...) {
        dm.Zwolnienia.SaveUserDataOnChanges = true;
        dm.BlokadaTestuZwolnienia = false;
        throw;
    }
    dm.Zwolnienia.SaveUserDataOnChanges = true;
    dm.BlokadaTestuZwolnienia = false;
}

} // namespace

void TdmZwolnienia::ZapiszPrzypadekZwolnienia(std::int64_t APrzypadek)
{
    ZapiszZwolnienieTechnicznie(*this, [&](TQelClientDataSet& z) { z.FieldByName("PRZYPADEK").SetAsInteger(APrzypadek); });
}

void TdmZwolnienia::ZapiszTechnicznie(const char* APole, const std::string& AWartosc)
{
    ZapiszZwolnienieTechnicznie(*this, [&](TQelClientDataSet& z) { z.FieldByName(APole).SetAsString(AWartosc); });
}

// Loads Dokumenty for printing: AZakres 0 takes one payer, 1 every payer, 2 the payers without PUE
// and other values those not to be notified. The rows of the current sending are replaced, until
// the cascade or another open loads them again.
void TdmZwolnienia::DokumentyDoWydruku(std::int64_t ANumer, std::int64_t APlatnik, const std::string& ARodzaj,
                                       int AZakres, bool AOstatniaWysylka)
{
    // Fixed texts only: the values travel as parameters.
    std::string sql;
    std::vector<Variant> params = {Variant(ANumer)};
    if (AZakres == 0) {
        sql = "SELECT * FROM Dokumenty_zwolnienia D WHERE D.numer = ? AND D.platnik = ? AND D.rodzaj = ? ";
        params.push_back(Variant(APlatnik));
    } else if (AZakres == 1) {
        sql = "SELECT * FROM Dokumenty_zwolnienia D WHERE D.numer = ? AND D.rodzaj = ? ";
    } else {
        // The column is chosen from two fixed names and the payer is found for each document. Only
        // 'N' matches; an empty column leaves the document out.
        sql = std::string("SELECT D.* FROM Dokumenty_zwolnienia D WHERE D.numer = ? AND D.rodzaj = ? AND "
                          "(SELECT P.") +
              (AZakres == 2 ? "PUE" : "POWIADAMIANIE") +
              " FROM Platnicy_zwolnienia P WHERE P.Numer = D.Numer AND P.Lp = D.Platnik) = 'N' ";
    }
    // Added last because the kind is the last question mark in all three texts; the payer, when
    // there is one, stands between the number and the kind.
    params.push_back(Variant(ARodzaj));
    // The latest sending is looked up for each payer separately, as their numbering is
    // independent: one payer may be at 3 while another is at 1.
    if (AOstatniaWysylka)
        sql += " AND D.Wysylka = (SELECT MAX(W.Wysylka) FROM Wysylka_zwolnienia W WHERE W.Numer = D.Numer AND "
               "W.Platnik = D.Platnik) ";
    sql += "ORDER BY D.numer, D.platnik, D.wysylka, D.lp";
    Otworz(Dokumenty, sql, params);
}

// Opens a single payer. While SynchronizacjaZwolnienia is on, its scroll closes Dokumenty, so a
// walk through the list from DokumentyDoWydruku needs the switch off.
void TdmZwolnienia::PlatnikDokumentu(std::int64_t ANumer, std::int64_t ALp)
{
    Otworz(Platnicy, "SELECT * FROM Platnicy_zwolnienia WHERE numer = ? AND lp = ?", {Variant(ANumer), Variant(ALp)});
}

std::int64_t TdmZwolnienia::PrzypadekWysylki(std::int64_t ANumer, std::int64_t APlatnik, std::int64_t AWysylka)
{
    return Wartosc("SELECT Przypadek FROM Wysylka_zwolnienia "
                   "WHERE numer = ? AND platnik = ? AND wysylka = ?",
                   {Variant(ANumer), Variant(APlatnik), Variant(AWysylka)})
        .AsInteger();
}

std::unique_ptr<zus::docTypeRef_IdentyfikacjaUbezpieczonego> TdmZwolnienia::UbezpieczonyZUS()
{
    const std::int64_t dlaKogo = FieldInt(Zwolnienia, "DLAKOGO");
    // The patient's open row is used when it is the insured person, which saves a read; a carer is
    // fetched through query_.
    if (Pacjenci && Pacjenci->Active() && !Pacjenci->IsEmpty() && FieldInt(*Pacjenci, "KLUCZ") == dlaKogo)
        return zus::TdmZUS_2021::UtworzUbezpieczonego(*Pacjenci);
    Otworz(query_, "SELECT * FROM Pacjenci WHERE klucz = ?", {Variant(dlaKogo)});
    // The caller gets a null pointer for an unknown person and has to check for it.
    if (query_.IsEmpty())
        return nullptr;
    return zus::TdmZUS_2021::UtworzUbezpieczonego(query_);
}

// Finds the document that an answer refers to, among the last sendings of the certificate's payers
// only, so that a reference from an earlier sending is not matched. ADokument is left unchanged
// when the result is false.
bool TdmZwolnienia::ZnajdzDokument(const std::string& ARef, bool APoIdentyfikatorze, ZnalezionyDokument& ADokument)
{
    const Variant numer(FieldInt(Zwolnienia, "NUMER"));
    const Variant ref(ARef);
    // The number of question marks differs: the identifier is compared with two columns, the
    // reference with three. The parameters below have to follow.
    const std::string warunek = APoIdentyfikatorze
                                    ? "D.numer = ? AND (D.IDORYG = ? OR D.IDKOPIA = ?) AND "
                                    : "D.numer = ? AND (D.NRREFPACZ = ? OR D.NRREFORYG = ? OR D.NRREFKOPIA = ?) AND ";
    std::vector<Variant> params = {numer, ref, ref};
    if (!APoIdentyfikatorze)
        params.push_back(ref);
    Otworz(query_,
           "SELECT * FROM Dokumenty_zwolnienia D WHERE " + warunek +
               "D.Wysylka = (SELECT MAX(W.Wysylka) FROM Wysylka_zwolnienia W WHERE W.Numer = D.Numer AND "
               "W.Platnik = D.Platnik)",
           params);
    if (query_.IsEmpty())
        return false;
    ADokument.platnik = FieldInt(query_, "PLATNIK");
    ADokument.wysylka = FieldInt(query_, "WYSYLKA");
    ADokument.lp = FieldInt(query_, "LP");
    ADokument.rodzaj = TrimmedText(query_, "RODZAJ");
    // True only when the text is that of the original. With references 3, 4 and 5 on a document,
    // "4" gives true, while "3" for the package and "5" for the copy give false.
    ADokument.oryginal = TrimmedText(query_, APoIdentyfikatorze ? "IDORYG" : "NRREFORYG") == ARef;
    return true;
}

int TdmZwolnienia::LiczbaPlatnikow()
{
    return static_cast<int>(Calkowita(Wartosc("SELECT COUNT(lp) FROM Platnicy_zwolnienia WHERE numer = ? AND Lp > 0",
                                              {Variant(FieldInt(Zwolnienia, "NUMER"))})));
}

// APozycja counts the ZLA documents of one sending from 1 in LP order, not by LP itself: with LP
// 4, 5 and 7, position 3 is the one with LP 7. When there is no such position, the two texts are
// left as they were.
bool TdmZwolnienia::DokumentKorygowany(std::int64_t APlatnik, std::int64_t AWysylka, int APozycja, std::string& ASeria,
                                       std::string& ANumer)
{
    Otworz(query_,
           "SELECT SeriaDok, NumerDok FROM Dokumenty_zwolnienia WHERE numer = ? AND platnik = ? AND wysylka = ? "
           "AND rodzaj = 'ZLA' ORDER BY lp",
           {Variant(FieldInt(Zwolnienia, "NUMER")), Variant(APlatnik), Variant(AWysylka)});
    int pozycja = 0;
    for (query_.First(); !query_.Eof(); query_.Next())
        if (++pozycja == APozycja) {
            ASeria = TrimmedText(query_, "SERIADOK");
            ANumer = TrimmedText(query_, "NUMERDOK");
            return true;
        }
    return false;
}

} // namespace qel
