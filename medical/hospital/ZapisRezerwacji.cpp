/*
 * Writes a patient's visit orders, either as dated appointments (TZapisRezerwacji) or as a waiting
 * entry without a fixed hour (TZapisRezerwy). Sprawdz asks its questions first; Zapisz then
 * creates the stay if needed, claims places and stores the orders. Both classes work on the
 * session's shared order and stay datasets and note what they created. After a rollback the caller
 * runs PoWycofaniu, which brings those datasets back in line with the database and, for
 * appointments, cancels bookings made in outside services, which a rollback cannot undo.
 */
#include "ZapisRezerwacji.h"

#include "PodstawaZleceniaPrzyjecia.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelPolaRekordu.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
#include "dGrafiki.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qel {

namespace {

// The basis goes into an order or a stay without the insurance period.
constexpr const char* kBezOkresuUbezpieczenia = ",DOK_UBEZP_POCZATEK,DOK_UBEZP_KONIEC,";

// Ten minutes less a second.
constexpr long long kTolerancjaSekund = 600 - 1;

std::string Polacz(const std::vector<std::string>& linie)
{
    std::string out;
    // The separator is put before a line once the output has text, so there is none at either end.
    for (const std::string& l : linie)
        out += (out.empty() ? "" : std::string(kMessageLineBreak)) + l;
    return out;
}

} // namespace

Zazebienia ZazebieniaZlecen(const std::vector<OpisZlecenia>& AZlecenia, const std::vector<WierszZaznaczen>& AWiersze,
                            std::int64_t AZakladWykonujacy, const std::string& AFormatDaty,
                            const std::string& AFormatCzasu)
{
    Zazebienia z;
    for (const WierszZaznaczen& w : AWiersze) {
        // The same place, person and day is just a warning, given once per marked row and matching
        // order, whatever the hour.
        for (const OpisZlecenia& o : AZlecenia)
            if (o.wyk_zaklad == AZakladWykonujacy && o.do_kogo == w.osoba && DateOf(o.na_kiedy) == DateOf(w.dzien))
                z.ostrzezenia.push_back("jest już zlecenie na " + FormatDateTime(AFormatDaty, o.na_kiedy));
        // Every marked time is held against all the patient's orders, whoever they are for, since
        // one patient cannot be in two places. The difference is rounded to whole seconds: 10:00
        // against 10:09 is 540 and collides, 10:00 against 10:10 is 600 and passes.
        for (TDateTime czas : w.czasy)
            for (const OpisZlecenia& o : AZlecenia)
                if (std::llabs(std::llround((czas - o.na_kiedy) * 86400.0)) <= kTolerancjaSekund)
                    z.bledy.push_back("zlecenie na " + FormatDateTime(AFormatCzasu, czas) +
                                      " zazębia się z innym do : " + o.do_kogo_opis);
    }
    return z;
}

void SprawdzTozsamoscDoKolejki(TdmZlecenia& AZlecenia, const std::string& AWKolejce, std::int64_t APacjent)
{
    if (Trim(AWKolejce) == "T" && !AZlecenia.PacjentRozpoznanyDlaKolejki(APacjent))
        throw Error(kBezTozsamosci);
}

// Gives the half-width of the time window around a visit, one minute short of the visit's length
// so that the neighbouring visit stays outside. A limit of 15 gives 14; a missing or negative
// limit counts as 10 and gives 9.
int PolowaOknaMinut(int ALimitW)
{
    return (ALimitW <= 0 ? 10 : ALimitW) - 1;
}

// Asks the database procedure for a place on the duty and returns the key of the order it made, or
// 0 if none was given. A refusal and a database error look the same to the caller, who treats both
// as a place that is taken.
std::int64_t RezerwujTermin(TQelClientDataSet& AZapytanie, const TerminDyzuru& ATermin)
{
    // Minutes become a fraction of a day, as dates are counted in days: with a limit of 15, 14 /
    // 1440 on either side turns 10:00 into the window 09:46 to 10:14.
    const double polowa = PolowaOknaMinut(ATermin.limitW) / 1440.0;
    std::int64_t klucz = 0;
    // Up to three attempts are made, and the first positive key ends them.
    for (int proba = 0; proba < 3 && klucz < 1; ++proba) {
        try {
            DataSetField* z = AZapytanie.QuickExecSQL(
                "SELECT ZLECENIE FROM REZERWACJA_WIZYTY(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", "ZLECENIE",
                {Variant(ATermin.dyzur), Variant(ATermin.pacjent), Variant(ATermin.pobyt), Variant(ATermin.osoba),
                 Variant::FromDateTime(ATermin.naKiedy), Variant(ATermin.jednorazowo),
                 Variant::FromDateTime(ATermin.naKiedy - polowa), Variant::FromDateTime(ATermin.naKiedy + polowa),
                 Variant(ATermin.uzytkownik), Variant::FromDateTime(ATermin.teraz)});
            klucz = z && !z->IsNull() ? z->AsInteger() : 0;
        } catch (const std::exception&) {
            klucz = 0;
        }
        AZapytanie.Close();
        if (klucz < 0)
            klucz = 0;
    }
    return klucz;
}

void ZamknijPrzenoszoneZlecenie(TdmZlecenia& AZlecenia, std::int64_t APrzenoszone, std::int64_t AUzytkownik,
                                TDateTime ATeraz)
{
    TQelClientDataSet& z = AZlecenia.Zlecenia;
    if (APrzenoszone <= 0)
        return;
    // The order may already be among the open ones; if not, the module is switched to it. The key
    // is compared after that because the switch may leave another or no record current, and then
    // nothing is changed.
    if (!z.Active() || !z.Locate("KLUCZ", {Variant(APrzenoszone)})) {
        AZlecenia.SetKluczZlecenia(APrzenoszone);
        if (!z.Active() || z.IsEmpty() || FieldIntIfPresent(z, "KLUCZ") != APrzenoszone)
            return;
    }
    // The queue test is held back while this order is being closed. The earlier value is kept and
    // put back on both ways out, so a block set by a caller survives.
    const bool blokada = AZlecenia.BlokadaTestuKolejki;
    AZlecenia.BlokadaTestuKolejki = true;
    try {
        z.Edit();
        // An order still in state "D" is closed as "T" with a resignation reason; one in another
        // state becomes "G" without it. Both get the same note of having been moved.
        if (Trim(z.FieldByName("STAN").AsString()) == "D") {
            z.FieldByName("STAN").SetAsString("T");
            z.FieldByName("PRZYCZYNA_REZYGNACJI").SetAsString("5");
        } else {
            z.FieldByName("STAN").SetAsString("G");
        }
        z.FieldByName("PRZYCZ_ZT").SetAsString(kPrzeniesione);
        if (AUzytkownik > 0)
            z.FieldByName("WYK_OSOBA").SetAsInteger(AUzytkownik);
        z.FieldByName("WYK_DATA").SetAsDateTime(ATeraz);
        // An order entered in the queue on the very day of the move leaves it and gives up its
        // number; one from an earlier day keeps its place in the records.
        const DataSetField& data = z.FieldByName("DATA");
        if (Trim(z.FieldByName("W_KOLEJCE").AsString()) == "T" && !data.IsNull() &&
            DateOf(data.AsDateTime()) == DateOf(ATeraz)) {
            z.FieldByName("W_KOLEJCE").SetAsString("N");
            z.FieldByName("NR_KOLEJKI").Clear();
        }
        AZlecenia.ZleceniaZapisz();
    } catch (...) {
        AZlecenia.BlokadaTestuKolejki = blokada;
        throw;
    }
    AZlecenia.BlokadaTestuKolejki = blokada;
}

void UtworzPobytDlaZlecenia(TobjPrzychodni& ASesja, TQelClientDataSet& AZapytanie, TQelClientDataSet& AZrodlo,
                            bool AZamknijInnyDzien, const std::string& ATylkoPola, const std::string& APomijane,
                            TDateTime ADzis, bool& AUtworzono)
{
    // Nothing is done unless the session is of kind "P" with a place and a patient, and the place
    // belongs to group "R". The caller then goes on without a new stay and AUtworzono keeps its
    // value.
    if (ASesja.FRodzajObiektu != "P" || ASesja.Zaklad() <= 0 || ASesja.Pacjent() <= 0)
        return;
    DataSetField* g =
        AZapytanie.QuickExecSQL("SELECT GRUPA FROM ZAKLADY WHERE KLUCZ = ?", "GRUPA", {Variant(ASesja.Zaklad())});
    const std::string grupa = g && !g->IsNull() ? Trim(g->AsString()) : std::string();
    AZapytanie.Close();
    if (grupa != "R")
        return;
    TQelClientDataSet& pb = ASesja.dmPobyty().Pobyty;
    // Evaluated anew at each call, because closing the stay below changes the answer.
    auto biezacy = [&] { return pb.Active() && !pb.IsEmpty() && FieldIntIfPresent(pb, "KLUCZ") > 0; };
    if (AZamknijInnyDzien && biezacy()) {
        // The day of admission set in the session comes first and today's date stands in when it
        // is empty. A stay registered on another day is closed, which lets the code below open a
        // fresh one.
        TDateTime dzien = ASesja.FieldByName("DataPrzyjecia").AsDateTime();
        if (dzien == 0)
            dzien = ADzis;
        const DataSetField& zgl = pb.FieldByName("ZGL_DATA");
        if (!zgl.IsNull() && DateOf(zgl.AsDateTime()) != DateOf(dzien))
            ASesja.ZamknijPobyt(false);
    }
    if (biezacy())
        return;
    // Set before the stay is touched, so that a failure halfway through still makes the later
    // PoWycofaniu withdraw it.
    AUtworzono = true;
    const std::int64_t pacjent = ASesja.Pacjent();
    // An existing stay of the patient is reused when there is one; -1 is passed when there is
    // none.
    const std::int64_t pobyt = ASesja.PobytDlaPacjenta(pacjent);
    ASesja.PacjentRejestracji(pacjent, pobyt > 0 ? pobyt : -1, false, !AZamknijInnyDzien, 0);
    // The basis is copied just when the call above left a record open for writing; otherwise the
    // stay is left as it was found.
    if (pb.State() == TDataSetState::dsEdit || pb.State() == TDataSetState::dsInsert) {
        try {
            KopiujPolaRekordu(AZrodlo, pb, ATylkoPola, false, false, APomijane);
            if (DataSetField* ch = AZrodlo.FindField("CHOROBA"); ch && !ch->IsNull())
                pb.FieldByName("CHOROBAZAS1").SetAsString(ch->AsString());
            // No question waits inside the write transaction.
            ASesja.ZapiszPobytRejestracji(true);
        } catch (...) {
            // The half-filled stay is dropped before the error travels on, so the dataset is not
            // left in edit state.
            ASesja.dmPobyty().PobytyAnuluj();
            throw;
        }
    }
}

// Takes back a stay that UtworzPobytDlaZlecenia began: a pending edit is cancelled, the dataset
// emptied and the session's stay key set to 0, so later code does not point at a row that the
// rollback removed.
void PobytDlaZleceniaWycofaj(TobjPrzychodni& ASesja)
{
    ASesja.dmPobyty().PobytyAnuluj();
    ASesja.dmPobyty().PobytyWyczysc();
    ASesja.SetPobyt(0);
}

void ZleceniaSesjiPoZapisie(TobjPrzychodni& ASesja, std::int64_t AOstatnie)
{
    // The condition is switched off before the list is opened, because the session is what the
    // opening takes its conditions from.
    if (TQelOpenDataField* f = ASesja.FindField("WarunkiZlecenRejestracji"); f && f->AsInteger() != 0)
        f->SetAsInteger(0);
    TdmZlecenia& zlecenia = ASesja.dmZlecenia();
    zlecenia.ZleceniaOtworz(ASesja, false);
    TQelClientDataSet& z = zlecenia.Zlecenia;
    // The cursor goes to the order just saved; without a key, or when the opened list does not
    // hold it, it goes to the last row.
    if (z.Active() && !z.IsEmpty() && !(AOstatnie > 0 && z.Locate("KLUCZ", {Variant(AOstatnie)})))
        z.Last();
}

// Reserves one place on a device for a start time, or throws when none is left. The lock, the
// count and the insert must share one transaction in this order: counting before the lock would
// let two workstations see the same free place and both take it.
void ZarezerwujAparat(TQelClientDataSet& AZapytanie, TdmGrafiki& AGrafiki, std::int64_t AAparat, std::int64_t ADyzur,
                      std::int64_t AZlecenie, TDateTime ADataOd)
{
    // Another workstation reserving the device waits here until this
    // transaction ends, then counts this reservation.
    AZapytanie.QuickExecSQL("SELECT ILOSC, JEDNORAZOWO FROM APARATURA_MEDYCZNA WHERE KLUCZ = ? WITH LOCK", "ILOSC",
                            {Variant(AAparat)});
    if (AZapytanie.IsEmpty()) {
        AZapytanie.Close();
        throw Error(kTerminZajety);
    }
    const std::int64_t ilosc = FieldIntIfPresent(AZapytanie, "ILOSC");
    // A missing or zero number of simultaneous uses counts as one, otherwise the product below
    // would leave no places at all.
    const std::int64_t jednorazowo = std::max<std::int64_t>(FieldIntIfPresent(AZapytanie, "JEDNORAZOWO"), 1);
    AZapytanie.Close();
    // Units out of service at that time are taken off first: 3 units, 1 excluded, 2 patients each
    // give (3 - 1) * 2 = 4 places, so a fifth reservation is refused.
    const std::int64_t miejsca = (ilosc - AGrafiki.WylaczoneJednostki(AAparat, ADataOd)) * jednorazowo;
    // Reservations are matched by the exact start time. The join leaves out those whose order was
    // cancelled or is no longer in state "D" or "W", which frees their places without deleting the
    // rows.
    DataSetField* zajete = AZapytanie.QuickExecSQL(
        "SELECT COUNT(*) AS ILE FROM REZERWACJE_APARATURY R JOIN ZLECENIA Z ON Z.KLUCZ = R.ZLECENIE WHERE R.APARAT = ? "
        "AND R.DATA_OD = ? AND Z.STAN IN ('D', 'W') AND (Z.ANULOWANO IS NULL OR Z.ANULOWANO = 'N')",
        "ILE", {Variant(AAparat), Variant::FromDateTime(ADataOd)});
    const std::int64_t n = zajete ? zajete->AsInteger() : 0;
    AZapytanie.Close();
    if (n >= miejsca)
        throw Error(kTerminZajety);
    DataSetField* klucz = AZapytanie.QuickExecSQL("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN", "KLUCZ");
    const std::int64_t k = klucz ? klucz->AsInteger() : 0;
    AZapytanie.Close();
    AZapytanie.QuickExecSQL("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES (?, ?, ?, "
                            "?, ?)",
                            {}, {Variant(k), Variant(AAparat), Variant(ADyzur), Variant(AZlecenie),
                                 Variant::FromDateTime(ADataOd)});
}

// Errors outrank warnings: one collision stops the save with the full list of errors, and the
// warnings are then not shown. With warnings alone the user decides, and false means they
// declined.
bool SprawdzZazebienia(const Zazebienia& AZazebienia)
{
    if (!AZazebienia.bledy.empty())
        throw Error(Polacz(AZazebienia.bledy));
    if (AZazebienia.ostrzezenia.empty())
        return true;
    return AskYesNo(Polacz(AZazebienia.ostrzezenia) + kMessageLineBreak + "Czy kontynuować zapis ?");
}

// Maps the place's group to the order type: "D" to "G", "Z" to "A", anything else, an empty group
// included, to "B". These are the three types NaLiscie looks for, so a new type here would have to
// be added there as well.
std::string TypZleceniaGrupy(const std::string& AGrupa)
{
    const std::string g = Trim(AGrupa);
    return g == "D" ? "G" : g == "Z" ? "A" : "B";
}

// The object keeps references to the session and the basis, which must outlive it, and has its own
// query on its own provider, so its statements do not disturb the session's open datasets.
TZapisRezerwy::TZapisRezerwy(TobjPrzychodni& ASesja, TPodstawaZleceniaPrzyjecia& APodstawa)
    : sesja_(ASesja), podstawa_(APodstawa), zapytanie_(std::make_unique<TQelClientDataSet>())
{
    provider_ = sesja_.SystemDanych().NewProvider();
    zapytanie_->Name = "ZapisRezerwy";
    zapytanie_->SetProvider(provider_);
}

TZapisRezerwy::~TZapisRezerwy()
{
    ReleaseModule(sesja_.SystemDanych(), {zapytanie_.get()}, {&provider_});
}

// Call this after the transaction has been rolled back: the orders are read again here and should
// show the restored state. The stay is withdrawn just when this object started it, and clearing
// the flag keeps a second call from doing so twice.
void TZapisRezerwy::PoWycofaniu()
{
    if (utworzonoPobyt_)
        PobytDlaZleceniaWycofaj(sesja_);
    utworzonoPobyt_ = false;
    TdmZlecenia& zlecenia = sesja_.dmZlecenia();
    if (Editing(zlecenia.Zlecenia))
        zlecenia.ZleceniaAnuluj();
    zlecenia.ZleceniaOtworz(sesja_, false);
}

// Counts the waiting entries the patient has with this person at this place. State "E" is the one
// Zapisz gives its orders, so an entry written here is found by the next check.
std::int64_t TZapisRezerwy::NaLiscie(const WpisRezerwy& AWpis)
{
    DataSetField* ile = zapytanie_->QuickExecSQL(
        "SELECT COUNT(KLUCZ) AS ILE FROM ZLECENIA WHERE PACJENT = ? AND WYK_ZAKLAD = ? AND DO_KOGO = ? AND "
        "(TYP = 'B' OR TYP = 'G' OR TYP = 'A') AND STAN = 'E'",
        "ILE", {Variant(sesja_.Pacjent()), Variant(AWpis.zakladWykonujacy), Variant(AWpis.osoba)});
    const std::int64_t n = ile ? ile->AsInteger() : 0;
    zapytanie_->Close();
    return n;
}

void TZapisRezerwy::Sprawdz(const WpisRezerwy& AWpis)
{
    if (sesja_.Pacjent() <= 0)
        throw Error("Brak pacjenta");
    if (NaLiscie(AWpis) > 0)
        throw Error(kJuzNaLiscie);
}

// Stores one waiting entry and returns its key. It expects an open transaction, since the lock
// taken on the patient's row is what keeps two workstations from both passing the check.
std::int64_t TZapisRezerwy::Zapisz(const WpisRezerwy& AWpis)
{
    // Another workstation putting the same patient on a list waits here
    // until this transaction ends, then finds the entry.
    zapytanie_->QuickExecSQL("SELECT KLUCZ FROM PACJENCI WHERE KLUCZ = ? WITH LOCK", "KLUCZ",
                             {Variant(sesja_.Pacjent())});
    zapytanie_->Close();
    // Repeated here although the caller may have checked before: an entry could have appeared in
    // the meantime, and just the answer obtained under the lock holds until the end of the
    // transaction.
    Sprawdz(AWpis);
    const TDateTime teraz = Zegar ? Zegar() : Now();
    utworzonoPobyt_ = false;
    UtworzPobytDlaZlecenia(sesja_, *zapytanie_, podstawa_.Skierowania, true, "", kBezOkresuUbezpieczenia, teraz,
                           utworzonoPobyt_);
    TdmZlecenia& zlecenia = sesja_.dmZlecenia();
    // Key 0 asks the module for a new order; its key is read straight away and later ties the
    // procedures to it.
    zlecenia.SetKluczZlecenia(0);
    TQelClientDataSet& z = zlecenia.Zlecenia;
    const std::int64_t klucz = z.FieldByName("KLUCZ").AsInteger();
    // The basis is copied first and the fields set below come after it, so values such as the
    // patient, state and type win over whatever the basis carried.
    KopiujPolaRekordu(podstawa_.Skierowania, z, "", false, false, kBezOkresuUbezpieczenia);
    z.FieldByName("PACJENT").SetAsInteger(sesja_.Pacjent());
    TDateTime data = teraz;
    TQelClientDataSet& pobyty = sesja_.dmPobyty().Pobyty;
    if (pobyty.Active() && !pobyty.IsEmpty() && FieldIntIfPresent(pobyty, "KLUCZ") > 0) {
        z.FieldByName("POBYT").SetAsInteger(FieldIntIfPresent(pobyty, "KLUCZ"));
        // The order is dated now, unless the stay was registered on another day; then it takes the
        // stay's date. A stay from yesterday 14:00 thus gives an order dated yesterday 14:00.
        const DataSetField& zgl = pobyty.FieldByName("ZGL_DATA");
        if (!zgl.IsNull() && DateOf(zgl.AsDateTime()) != DateOf(teraz))
            data = zgl.AsDateTime();
    }
    z.FieldByName("ZAKLAD").SetAsInteger(sesja_.Zaklad());
    if (sesja_.Wizyta() > 0)
        z.FieldByName("WIZYTA").SetAsInteger(sesja_.Wizyta());
    z.FieldByName("DATA").SetAsDateTime(data);
    if (AWpis.dyzur > 0)
        z.FieldByName("DYZUR").SetAsInteger(AWpis.dyzur);
    z.FieldByName("TYP").SetAsString(TypZleceniaGrupy(AWpis.grupaZakladu));
    z.FieldByName("RODZAJ").SetAsString("J");
    z.FieldByName("STAN").SetAsString("E");
    if (Uzytkownik > 0)
        z.FieldByName("ZLC_OSOBA").SetAsInteger(Uzytkownik);
    z.FieldByName("ZLC_ZAKLAD").SetAsInteger(sesja_.Zaklad());
    z.FieldByName("WYK_ZAKLAD").SetAsInteger(AWpis.zakladWykonujacy);
    z.FieldByName("DO_KOGO").SetAsInteger(AWpis.osoba);
    // The hour is cut off: a waiting entry names a day, not an appointed time.
    z.FieldByName("NA_KIEDY").SetAsDateTime(DateOf(AWpis.dataRezerwy));
    zlecenia.ZleceniaZapisz();
    TQelClientDataSet& procedury = podstawa_.Procedury;
    // An open edit is posted first, so the row being typed is counted and copied with the others.
    if (procedury.State() == TDataSetState::dsEdit || procedury.State() == TDataSetState::dsInsert)
        procedury.Post();
    if (procedury.RecordCount() > 0)
        zlecenia.UtworzProcedury(klucz, procedury);
    zapisane_ = klucz;
    return klucz;
}

} // namespace qel

namespace qel {

// Like its counterpart above, it holds references that must outlive it and a private query; the
// schedules module is needed when devices are reserved.
TZapisRezerwacji::TZapisRezerwacji(TobjPrzychodni& ASesja, TPodstawaZleceniaPrzyjecia& APodstawa, TdmGrafiki& AGrafiki)
    : sesja_(ASesja), podstawa_(APodstawa), grafiki_(AGrafiki), zapytanie_(std::make_unique<TQelClientDataSet>())
{
    provider_ = sesja_.SystemDanych().NewProvider();
    zapytanie_->Name = "ZapisRezerwacji";
    zapytanie_->SetProvider(provider_);
}

TZapisRezerwacji::~TZapisRezerwacji()
{
    ReleaseModule(sesja_.SystemDanych(), {zapytanie_.get()}, {&provider_});
}

namespace {

// The duty list's rows carrying marks, in list order.
template <typename F>
void ZaznaczoneWiersze(TQelClientDataSet& AWykaz, F&& AWiersz)
{
    // A closed list simply gives no rows. The walk uses the list's own cursor and leaves it past
    // the last row, so the callback must not move it, and a caller that cares about the position
    // has to restore it.
    if (!AWykaz.Active())
        return;
    AWykaz.First();
    while (!AWykaz.Eof()) {
        bool jest = false;
        for (const char* z : kZnakiPar)
            jest = jest || AWykaz.FieldByName(z).AsInteger() != 0;
        if (jest)
            AWiersz();
        AWykaz.Next();
    }
}

int IloscZaznaczen(TQelClientDataSet& AWykaz)
{
    // Marks are counted, not rows: a row with two marks and another with one give 3, the number of
    // orders Zapisz will write.
    int n = 0;
    ZaznaczoneWiersze(AWykaz, [&] {
        for (const char* z : kZnakiPar)
            if (AWykaz.FieldByName(z).AsInteger() != 0)
                ++n;
    });
    return n;
}

} // namespace

// Runs the checks that may need an answer, before any order is written. A hard obstacle throws;
// false means that the user declined a question or the form module refused. The questions come one
// after another and the first refusal ends the check.
bool TZapisRezerwacji::Sprawdz(TQelClientDataSet& AWykaz, const RezerwacjaTerminow& AR)
{
    if (sesja_.Pacjent() <= 0)
        throw Error("Brak pacjenta");
    SprawdzTozsamoscDoKolejki(sesja_.dmZlecenia(), TrimmedTextIfPresent(podstawa_.Skierowania, "W_KOLEJCE"),
                              sesja_.Pacjent());
    TQelClientDataSet& pp = podstawa_.Skierowania;
    if (TrimmedTextIfPresent(pp, "W_KOLEJCE") == "T" && TrimmedTextIfPresent(pp, "PRZYPADEK") == "2" &&
        AR.pierwszaWolna) {
        // The first marked row sets the day compared with the first free one. The list is walked
        // before the free date is asked for, and a date of 0 on either side drops the question.
        TDateTime dzienWiersza = 0;
        ZaznaczoneWiersze(AWykaz, [&] {
            if (dzienWiersza == 0)
                dzienWiersza = DateOf(AWykaz.FieldByName("DATA_OD").AsDateTime());
        });
        const TDateTime wolna = AR.pierwszaWolna();
        if (wolna > 0 && dzienWiersza > 0 && DateOf(wolna) < dzienWiersza &&
            !AskYesNo(std::string("Pierwsza wolna data to : ") + FormatDateTime("dd-mm-yyyy", wolna) +
                      kMessageLineBreak + "Rezerwacja dla przypadku pilnego jest późniejsza : " +
                      FormatDateTime("dd-mm-yyyy", dzienWiersza) + kMessageLineBreak + kMessageLineBreak +
                      "Czy to NA PEWNO jest poprawne ?"))
            return false;
    }
    const std::string root = TrimmedTextIfPresent(pp, "SKR_ROOT");
    const std::string ext = TrimmedTextIfPresent(pp, "SKR_EXTENSION");
    // Both parts of the referral's identifier are needed for the search; with one missing, the
    // referral is not looked up. No match gives 0 for the place, which raises no question either.
    if (!root.empty() && !ext.empty()) {
        zapytanie_->QuickExecSQL("SELECT ZL.P1_DO_ZAKLADU, ZK.NAZWA FROM ZLECENIA ZL, ZAKLADY ZK WHERE ZK.KLUCZ = "
                                 "ZL.P1_DO_ZAKLADU AND ZL.PACJENT = ? AND ZL.TYP = 'T' AND ZL.SKR_ROOT = ? AND "
                                 "ZL.SKR_EXTENSION = ?",
                                 "NAZWA", {Variant(sesja_.Pacjent()), Variant(root), Variant(ext)});
        const std::int64_t doZakladu = zapytanie_->IsEmpty() ? 0 : FieldIntIfPresent(*zapytanie_, "P1_DO_ZAKLADU");
        const std::string nazwa = zapytanie_->IsEmpty() ? std::string() : TrimmedTextIfPresent(*zapytanie_, "NAZWA");
        zapytanie_->Close();
        if (doZakladu > 0 && doZakladu != AR.zakladWykonujacy &&
            !AskYesNo("e-Skierowanie zostało zarejestrowane do : " + nazwa + kMessageLineBreak + "a nie do : " +
                      AR.opisZakladu + kMessageLineBreak + "Czy utworzyć zlecenie (-a) przyjęcia dla pacjenta ?"))
            return false;
    }
    if (AR.pytanieOSkierowanie &&
        !AskYesNo(std::string("Proszę sprawdzić czy wszystkie dane podstawy przyjęcia") + kMessageLineBreak +
                  "(Płatnik, skierowanie) są poprawne." + kMessageLineBreak + kMessageLineBreak +
                  "Czy utworzyć zlecenie (-a) przyjęcia dla pacjenta ?"))
        return false;
    if (SprawdzeniaNFZ* nfz = sesja_.Kontekst().Nfz) {
        TQelFields rekord;
        pp.CopyCurrentRecord(rekord);
        // The check returns codes, which are turned into readable text just when there are some;
        // the user may still go on in spite of them.
        const std::string kody = Trim(nfz->TestNFZSkierowania(rekord, false));
        if (!kody.empty() &&
            !AskYesNo(std::string("Dane skierowania zawierają błędy ") + kMessageLineBreak +
                      nfz->OpisyBledowNFZ(kody, "", kMessageLineBreak) + kMessageLineBreak +
                      "Czy mimo to utworzyć zlecenie (-a) przyjęcia dla pacjenta ?"))
            return false;
    }
    // The marks are gathered into plain rows first, so that the comparison with existing orders
    // needs no dataset. A row holds up to three times, one for each mark that is not 0.
    std::vector<WierszZaznaczen> wiersze;
    ZaznaczoneWiersze(AWykaz, [&] {
        WierszZaznaczen w;
        w.osoba = AWykaz.FieldByName("OSOBA").AsInteger();
        w.dzien = DateOf(AWykaz.FieldByName("DATA_OD").AsDateTime());
        for (int i = 0; i < 3; ++i)
            if (AWykaz.FieldByName(kZnakiPar[i]).AsInteger() != 0)
                w.czasy.push_back(AWykaz.FieldByName(kCzasyPar[i]).AsDateTime());
        wiersze.push_back(w);
    });
    // Orders without a planned time cannot overlap and are left out by the query, as are cancelled
    // ones and those outside the states "D" and "W".
    std::vector<OpisZlecenia> zlecenia;
    zapytanie_->QuickExecSQL(
        "SELECT Z.DYZUR, Z.WYK_ZAKLAD, Z.DO_KOGO, Z.NA_KIEDY, TRIM(COALESCE(O.NAZWISKO, '') || ' ' || "
        "COALESCE(O.IMIE, '')) AS OPIS FROM ZLECENIA Z LEFT JOIN OSOBY O ON O.KLUCZ = Z.DO_KOGO WHERE Z.PACJENT = ? "
        "AND Z.STAN IN ('D', 'W') AND Z.NA_KIEDY IS NOT NULL AND (Z.ANULOWANO IS NULL OR Z.ANULOWANO = 'N')",
        "OPIS", {Variant(sesja_.Pacjent())});
    for (zapytanie_->First(); !zapytanie_->Eof(); zapytanie_->Next()) {
        OpisZlecenia o;
        o.dyzur = FieldIntIfPresent(*zapytanie_, "DYZUR");
        o.wyk_zaklad = FieldIntIfPresent(*zapytanie_, "WYK_ZAKLAD");
        o.do_kogo = FieldIntIfPresent(*zapytanie_, "DO_KOGO");
        o.do_kogo_opis = TrimmedTextIfPresent(*zapytanie_, "OPIS");
        o.na_kiedy = zapytanie_->FieldByName("NA_KIEDY").AsDateTime();
        zlecenia.push_back(o);
    }
    zapytanie_->Close();
    if (!SprawdzZazebienia(ZazebieniaZlecen(zlecenia, wiersze, AR.zakladWykonujacy, AR.formatDaty, AR.formatCzasu)))
        return false;
    // The outside form module refuses without a message.
    return !AR.akceptacjaModulu || AR.akceptacjaModulu();
}

// Writes one order for each mark on the duty list and returns the key of the first, or 0 when
// nothing was marked. Failures leave by exception, and the caller then has to roll back and call
// PoWycofaniu or PoKonflikcie; the members filled here tell them what to undo.
std::int64_t TZapisRezerwacji::Zapisz(TQelClientDataSet& AWykaz, const RezerwacjaTerminow& AR)
{
    // The results of the last attempt are cleared, but nieusuniete_ is kept on purpose: it still
    // holds the messages of a conflict that the next PoWycofaniu has to report.
    zajety_ = false;
    przesuniete_ = false;
    pytanieUslugi_.clear();
    uslugaZL_ = false;
    zewnetrzne_.clear();
    przesunieteZnaki_.clear();
    pierwsze_ = ostatnie_ = 0;
    const TDateTime teraz = Zegar ? Zegar() : Now();
    utworzonoPobyt_ = false;
    UtworzPobytDlaZlecenia(sesja_, *zapytanie_, podstawa_.Skierowania, true, "", kBezOkresuUbezpieczenia, teraz,
                           utworzonoPobyt_);
    const int ilosc = IloscZaznaczen(AWykaz);
    // Orders written together share a series key: three marks give three orders with the same
    // KONTYNUACJA, while a single order keeps 0 and gets none.
    std::int64_t seria = 0;
    if (ilosc > 1) {
        DataSetField* k = zapytanie_->QuickExecSQL("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN", "KLUCZ");
        seria = k ? k->AsInteger() : 0;
        zapytanie_->Close();
    }
    // Read after the stay was possibly created above, so the places are claimed for the new stay.
    std::int64_t pobyt = 0;
    TQelClientDataSet& pobyty = sesja_.dmPobyty().Pobyty;
    if (pobyty.Active() && !pobyty.IsEmpty())
        pobyt = FieldIntIfPresent(pobyty, "KLUCZ");
    ZaznaczoneWiersze(AWykaz, [&] {
        for (int i = 0; i < 3; ++i) {
            // A positive mark is a numbered place on the duty and a negative one stands for the
            // end of its queue; 0 means the pair is unused.
            int znak = static_cast<int>(AWykaz.FieldByName(kZnakiPar[i]).AsInteger());
            if (znak == 0)
                continue;
            TDateTime czas = AWykaz.FieldByName(kCzasyPar[i]).AsDateTime();
            std::int64_t p = 0;
            // In device mode the first pair claims no place on the duty; its devices are reserved
            // when the order is saved.
            const bool bezTerminu = AR.trybAparatow && i == 0;
            if (znak > 0 && !bezTerminu) {
                TerminDyzuru t;
                t.dyzur = AWykaz.FieldByName("KLUCZ").AsInteger();
                t.pacjent = sesja_.Pacjent();
                t.pobyt = pobyt;
                t.osoba = AWykaz.FieldByName("OSOBA").AsInteger();
                t.naKiedy = czas;
                t.jednorazowo = static_cast<int>(AWykaz.FieldByName("JEDNORAZOWO").AsInteger());
                t.limitW = static_cast<int>(AWykaz.FieldByName("LIMIT_W").AsInteger());
                t.uzytkownik = Uzytkownik;
                t.teraz = teraz;
                p = RezerwujTermin(*zapytanie_, t);
                if (p < 1) {
                    // With one mark the user can simply pick another time, so the attempt stops
                    // and zajety_ tells why. With several, or when NaKoncuKolejki is set, the save
                    // goes on and the lost visit is moved to the end of the duty.
                    if (ilosc == 1 && !NaKoncuKolejki) {
                        zajety_ = true;
                        throw SilentAbort();
                    }
                    // The pair goes to the end of the duty's queue.
                    przesunieteZnaki_.push_back({AWykaz.RecNo(), i, znak, czas});
                    // The new time is the row's day with the duty's closing hour: for a duty until
                    // 14:00 the visit lost at 10:00 is planned for 14:00. The list row is changed
                    // as well, so the screen agrees with the saved order; the old values were
                    // stored just before for PoKonflikcie.
                    znak = -1;
                    czas = DateOf(AWykaz.FieldByName("DATA_OD").AsDateTime()) +
                           TimeOf(AWykaz.FieldByName("DATA_DO").AsDateTime());
                    AWykaz.Edit();
                    AWykaz.FieldByName(kZnakiPar[i]).SetAsInteger(-1);
                    AWykaz.FieldByName(kCzasyPar[i]).SetAsDateTime(czas);
                    AWykaz.Post();
                    przesuniete_ = true;
                }
            }
            // Taken before the save, while pierwsze_ is still 0. The first order alone may hold a
            // place in the queue and closes the order being moved.
            const bool pierwsze = pierwsze_ == 0;
            const std::int64_t klucz = ZapiszZlecenie(AWykaz, AR, znak, czas, p, seria, pierwsze);
            if (pierwsze) {
                pierwsze_ = klucz;
                if (AR.typZlecenia == "P" || AR.typZlecenia == "Y")
                    ZamknijPrzenoszoneZlecenie(sesja_.dmZlecenia(), AR.przenoszone, Uzytkownik, teraz);
            }
            ostatnie_ = klucz;
        }
    });
    return pierwsze_;
}

// Undoes an attempt that ended in a conflict and gives the duty list back the marks the user had
// set, so the save can be tried again. True means that every outside booking was cancelled;
// otherwise the messages wait in nieusuniete_.
bool TZapisRezerwacji::PoKonflikcie(TQelClientDataSet& AWykaz)
{
    // Kept for the next PoWycofaniu, whatever happens below.
    nieusuniete_ = PoWycofaniu();
    // The changes are undone last to first, the reverse of how they were made. Each entry carries
    // the row number, the pair and the old values, so the list must not have been sorted or
    // reloaded in between.
    for (auto z = przesunieteZnaki_.rbegin(); z != przesunieteZnaki_.rend(); ++z) {
        AWykaz.SetRecNo(z->wiersz);
        AWykaz.Edit();
        AWykaz.FieldByName(kZnakiPar[z->para]).SetAsInteger(z->znak);
        AWykaz.FieldByName(kCzasyPar[z->para]).SetAsDateTime(z->czas);
        AWykaz.Post();
    }
    przesunieteZnaki_.clear();
    return nieusuniete_.empty();
}

// Cleans up after a rollback and returns a message for each outside booking that could not be
// cancelled. An empty result means nothing is left for the user to remove by hand.
std::vector<std::string> TZapisRezerwacji::PoWycofaniu()
{
    if (utworzonoPobyt_)
        PobytDlaZleceniaWycofaj(sesja_);
    utworzonoPobyt_ = false;
    // Those an attempt before left uncancelled come first.
    std::vector<std::string> nieusuniete = std::move(nieusuniete_);
    nieusuniete_.clear();
    TdmZlecenia& zlecenia = sesja_.dmZlecenia();
    // The session's orders show what the database holds again.
    if (Editing(zlecenia.Zlecenia))
        zlecenia.ZleceniaAnuluj();
    // The orders are read again just when this object switched the dataset to another order; an
    // attempt that failed earlier leaves the session's list as it was.
    if (zleceniaZmienione_)
        zlecenia.ZleceniaOtworz(sesja_, false);
    zleceniaZmienione_ = false;
    for (const RezerwacjaZewnetrzna& r : zewnetrzne_) {
        // Each booking is handled on its own: an exception becomes the text of its message and the
        // loop goes on, so one service that does not answer does not keep the others from being
        // cancelled.
        bool usunieta = false;
        std::string blad;
        try {
            if (r.znanyLekarz) {
                TdmZnanyLekarz& znl = zlecenia.Znl();
                usunieta = znl.DeleteDoctorBook(r.lekarz, r.zaklad, r.id, "");
                if (!usunieta)
                    blad = Trim(std::to_string(znl.ResponseCode) + " " + znl.ResponseText);
            } else {
                usunieta = zlecenia.Portal().UsunRezerwacje(r.zlecenie, r.wportalu, r.czas);
            }
        } catch (const std::exception& e) {
            blad = e.what();
        }
        if (!usunieta)
            nieusuniete.push_back(std::string(r.znanyLekarz ? "Nie usunięto rezerwacji w Znanym Lekarzu : "
                                                            : "Nie usunięto rezerwacji w portalu : ") +
                                  std::to_string(r.id) + (blad.empty() ? "" : " (" + blad + ")"));
    }
    // Also emptied of bookings that could not be cancelled, so a later call does not try them
    // again; they live on in the returned messages.
    zewnetrzne_.clear();
    return nieusuniete;
}

// Stores one order and returns its key. The outside bookings come first, then the order's fields,
// the save, the devices and the procedures. ABooked is the key of an order the database procedure
// already made, or 0 when a new one has to be started.
std::int64_t TZapisRezerwacji::ZapiszZlecenie(TQelClientDataSet& AWykaz, const RezerwacjaTerminow& AR, int AZnak,
                                              TDateTime ACzas, std::int64_t ABooked, std::int64_t ASeria,
                                              bool APierwsze)
{
    TdmZlecenia& zlecenia = sesja_.dmZlecenia();
    // A failed outside registration stops the attempt; its question waits
    // until the rollback freed the duties this attempt locked.
    auto nieudana = [this](bool AZnanyLekarz, const std::string& ABlad) {
        pytanieUslugi_ = std::string(AZnanyLekarz ? kZnanyLekarzBlad : kPortalBlad) + kMessageLineBreak + ABlad +
                         kMessageLineBreak + "Czy kontynuować rezerwację w systemie ?";
        uslugaZL_ = AZnanyLekarz;
        throw SilentAbort();
    };
    std::int64_t znanyLekarz = 0;
    const std::int64_t usluga = FieldIntIfPresent(AWykaz, "ZnanyLekarz");
    // The service is used when the reservation asks for it, the user has not chosen to go on
    // without it, and the duty row names a service.
    if (AR.znanyLekarz && !BezZnanegoLekarza && usluga > 0) {
        const std::int64_t lekarz = AWykaz.FieldByName("OSOBA").AsInteger();
        // The duty row's own place is preferred; the performing place stands in when the row has
        // none.
        const std::int64_t zaklad = FieldIntIfPresent(AWykaz, "ZAKLAD") > 0 ? FieldIntIfPresent(AWykaz, "ZAKLAD")
                                                                             : AR.zakladWykonujacy;
        TdmZnanyLekarz& znl = zlecenia.Znl();
        std::string blad;
        try {
            znanyLekarz = znl.NewDoctorBook(lekarz, zaklad, usluga, ACzas, sesja_.dmPacjenci().Pacjenci, "");
            if (znanyLekarz <= 0)
                blad = Trim(std::to_string(znl.ResponseCode) + " " + znl.ResponseText);
        } catch (const std::exception& e) {
            znanyLekarz = 0;
            blad = e.what();
        }
        // A refusal and an exception meet here: both leave the key at 0 or below, and the text
        // gathered above goes into the question. The throw leaves the method before any order is
        // touched.
        if (znanyLekarz <= 0)
            nieudana(true, blad);
        // Noted as soon as the booking exists, because anything below may throw and the rollback
        // would not reach the outside service.
        RezerwacjaZewnetrzna r;
        r.znanyLekarz = true;
        r.id = znanyLekarz;
        r.lekarz = lekarz;
        r.zaklad = zaklad;
        r.czas = ACzas;
        zewnetrzne_.push_back(r);
    }
    // Set before the switch, so that even a failure inside it makes PoWycofaniu reload the
    // session's orders.
    zleceniaZmienione_ = true;
    zlecenia.SetKluczZlecenia(ABooked > 0 ? ABooked : 0);
    TQelClientDataSet& z = zlecenia.Zlecenia;
    // An order made by the database procedure is opened as an existing row and has to be put into
    // edit state; a new one is already being inserted.
    if (ABooked > 0 && z.State() != TDataSetState::dsInsert)
        z.Edit();
    // The portal booking is made under the order's key, so the order has to be opened before the
    // portal is called.
    const std::int64_t klucz = z.FieldByName("KLUCZ").AsInteger();
    std::int64_t wPortalu = 0;
    const std::int64_t dyzurPortalu = FieldIntIfPresent(AWykaz, "WPortalu");
    if (zlecenia.WPortalu && !BezPortalu && dyzurPortalu >= 1) {
        std::string blad;
        try {
            wPortalu = zlecenia.Portal().NowaRezerwacja(klucz, sesja_.Pacjent(), ACzas, dyzurPortalu);
        } catch (const std::exception& e) {
            wPortalu = 0;
            blad = e.what();
        }
        if (wPortalu <= 0)
            nieudana(false, blad);
        RezerwacjaZewnetrzna r;
        r.id = wPortalu;
        r.zlecenie = klucz;
        r.wportalu = dyzurPortalu;
        r.czas = ACzas;
        zewnetrzne_.push_back(r);
    }
    // Copied before the assignments below, which then overrule the basis for the fields that
    // belong to this one visit.
    KopiujPolaRekordu(podstawa_.Skierowania, z, "", false, false, kBezOkresuUbezpieczenia);
    z.FieldByName("PACJENT").SetAsInteger(sesja_.Pacjent());
    TQelClientDataSet& pobyty = sesja_.dmPobyty().Pobyty;
    if (pobyty.Active() && !pobyty.IsEmpty() && FieldIntIfPresent(pobyty, "KLUCZ") > 0)
        z.FieldByName("POBYT").SetAsInteger(FieldIntIfPresent(pobyty, "KLUCZ"));
    z.FieldByName("ZAKLAD").SetAsInteger(sesja_.Zaklad());
    if (sesja_.Wizyta() > 0)
        z.FieldByName("WIZYTA").SetAsInteger(sesja_.Wizyta());
    z.FieldByName("DATA").SetAsDateTime(sesja_.DomyslnaDataZlecenia());
    z.FieldByName("DYZUR").SetAsInteger(AWykaz.FieldByName("KLUCZ").AsInteger());
    if (znanyLekarz > 0)
        z.FieldByName("ZNANYLEKARZ").SetAsInteger(znanyLekarz);
    if (wPortalu > 0)
        z.FieldByName("WPORTALU").SetAsInteger(wPortalu);
    z.FieldByName("TYP").SetAsString(TypZleceniaGrupy(TrimmedTextIfPresent(AWykaz, "GRUPAZAKLADU")));
    z.FieldByName("RODZAJ").SetAsString("J");
    z.FieldByName("STAN").SetAsString("D");
    if (Uzytkownik > 0)
        z.FieldByName("ZLC_OSOBA").SetAsInteger(Uzytkownik);
    z.FieldByName("ZLC_ZAKLAD").SetAsInteger(sesja_.Zaklad());
    if (ASeria > 0)
        z.FieldByName("KONTYNUACJA").SetAsInteger(ASeria);
    z.FieldByName("WYK_ZAKLAD").SetAsInteger(AR.zakladWykonujacy);
    z.FieldByName("DO_KOGO").SetAsInteger(AWykaz.FieldByName("OSOBA").AsInteger());
    z.FieldByName("NA_KIEDY").SetAsDateTime(ACzas);
    // The place number is counted from the duty's starting number: mark 3 with LP_START 5 gives 5
    // + 3 - 1 = 7. Visits at the end of the queue, and duties taking more than one patient at a
    // time, get no number.
    if (AZnak > 0 && AWykaz.FieldByName("JEDNORAZOWO").AsInteger() <= 1)
        z.FieldByName("LP_DYZURU").SetAsInteger(AZnak + AWykaz.FieldByName("LP_START").AsInteger() - 1);
    else
        z.FieldByName("LP_DYZURU").Clear();
    // Links the new order back to the one it replaces; LancuchPrzeniesien follows this field from
    // order to order.
    if ((AR.typZlecenia == "P" || AR.typZlecenia == "Y") && AR.przenoszone > 0)
        z.FieldByName("PRZENIESIENIE").SetAsInteger(AR.przenoszone);
    // Only the first order of a save is queued; the module's queue step
    // draws its number as it posts.
    if (!APierwsze) {
        z.FieldByName("W_KOLEJCE").SetAsString("N");
        z.FieldByName("PRZYPADEK").Clear();
        z.FieldByName("NR_KOLEJKI").Clear();
    }
    if (!Trim(AR.uwagi).empty())
        z.FieldByName("UWAGI").SetAsString(AR.uwagi);
    zlecenia.ZleceniaZapisz();
    // The devices come after the order was saved, because the places taken are counted through a
    // join with the orders table. The start is the row's day plus milliseconds since midnight:
    // 28800000 / 86400000 is a third of a day, 08:00. A device without a free place throws and
    // stops the whole save.
    if (AR.trybAparatow && AR.czasyAparatow)
        for (const CzasAparatu& c : AR.czasyAparatow())
            ZarezerwujAparat(*zapytanie_, grafiki_, c.aparat, AWykaz.FieldByName("KLUCZ").AsInteger(), klucz,
                             DateOf(AWykaz.FieldByName("DATA_OD").AsDateTime()) +
                                 static_cast<double>(c.poczatekMs) / 86400000.0);
    TQelClientDataSet& procedury = podstawa_.Procedury;
    if (procedury.State() == TDataSetState::dsEdit || procedury.State() == TDataSetState::dsInsert)
        procedury.Post();
    // The same procedures are written for each order of the series, since this method runs once
    // per mark.
    if (procedury.RecordCount() > 0)
        zlecenia.UtworzProcedury(klucz, procedury);
    return klucz;
}

} // namespace qel
