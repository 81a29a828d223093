/*
 * Keeps lists of SMS and mail notifications in Firebird and sends them. A list owns packages, a
 * package owns recipients, and counters on the list and the package change together with the
 * recipient rows. Sending takes three steps: InicjowanieWysylki empties the queue,
 * BiezaceDoWysylki or CaloscDoWysylki check recipients and queue the usable ones, and
 * WyslijDoWysylki hands them to the SMS gateway or the mail object and stores each outcome in a
 * short transaction of its own. listaPaczki_ and listaPacjenta_ remember whose rows are open, and
 * the odswiezanie_ flag keeps internal moves and refreshes from acting like the user's.
 */
#include "dSMSMail.h"

#include "PodmiotyNazwy.h"
#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace qel {

namespace {

// Counted in characters with CharCount, not in bytes: a text of exactly 400 is accepted, one of
// 401 is refused for SMS.
constexpr std::size_t kNajdluzszySMS = 400;
// A new recipient joins the list's newest package until that holds 100; the next one opens another
// package. The package is also the unit in which SMS with a shared text are sent.
constexpr std::int64_t kOdbiorcowWPaczce = 100;

const char* const kSelectListy = "SELECT * FROM LISTA_WYSYLEK";
// The sign of PACJENT selects the party: a positive value is a key in PACJENCI, a negative one a
// negated key in FIRMY, so -7 joins the company with KLUCZ 7. The LEFT JOINs keep a recipient
// whose party row is gone. The text ends in a blank because the callers append their WHERE
// directly.
const char* const kSelectOdbiorcow =
    "SELECT W.*, P.NAZWISKO, P.IMIE, P.PESEL, F.NAZWA, F.NIP, "
    "CASE WHEN W.PACJENT > 0 THEN P.ADRKODPOCZTOWY ELSE F.ADRKODPOCZTOWY END AS ADRKODPOCZTOWY, "
    "CASE WHEN W.PACJENT > 0 THEN P.ADRMIEJSCOWOSC ELSE F.ADRMIEJSCOWOSC END AS ADRMIEJSCOWOSC, "
    "CASE WHEN W.PACJENT > 0 THEN P.ADRULICA ELSE F.ADRULICA END AS ADRULICA, "
    "CASE WHEN W.PACJENT > 0 THEN P.ADRDOM ELSE F.ADRDOM END AS ADRDOM, "
    "CASE WHEN W.PACJENT > 0 THEN P.ADRLOKAL ELSE F.ADRLOKAL END AS ADRLOKAL "
    "FROM WYSYLKI_PACJENTA W LEFT JOIN PACJENCI P ON P.KLUCZ = W.PACJENT "
    "LEFT JOIN FIRMY F ON F.KLUCZ = -W.PACJENT ";
// The list's counters change by the given amounts and its status follows
// them (every SET reads the row as it was before the statement).
const char* const kLicznikiListy =
    "UPDATE LISTA_WYSYLEK SET DOWYSLANIA = COALESCE(DOWYSLANIA, 0) + ?, WYSLANE = COALESCE(WYSLANE, 0) + ?, "
    "BLEDNE = COALESCE(BLEDNE, 0) + ?, PUNKTY = COALESCE(PUNKTY, 0) + ?, "
    "STATUS = CASE WHEN COALESCE(BLEDNE, 0) + ? >= 1 THEN '3' WHEN COALESCE(WYSLANE, 0) + ? >= 1 THEN '2' "
    "ELSE '0' END WHERE KLUCZ = ?";

// Values for kLicznikiListy in the order of its question marks. The failed and sent amounts appear
// twice because the STATUS expression adds them again to the old counters. With 5 waiting and none
// sent or failed, the amounts -1, 1, 0 leave 4 waiting, 1 sent and status '2'. Amounts of zero
// leave the counters and just work the status out again.
std::vector<Variant> Liczniki(std::int64_t lista, std::int64_t doWyslania, std::int64_t wyslane,
                              std::int64_t bledne, double punkty = 0)
{
    return {Variant(doWyslania), Variant(wyslane), Variant(bledne), Variant(punkty),
            Variant(bledne),     Variant(wyslane), Variant(lista)};
}

bool Cyfry(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The gateways whose answers the run reads.
bool ZnanaBramka(const std::string& kod)
{
    // With any other code the shared-text SMS are not passed on and no answer is read as a
    // confirmation, so those recipients end the run as failed unless it was interrupted.
    return kod == "SMSAPI" || kod == "PLUS" || kod == "PLAYSMS" || kod == "CSV";
}

// Reads the points from a gateway answer, with a comma or a dot as the decimal mark: "0,16" is
// parsed as "0.16". The whole text has to be a finite number; anything else, such as "1.5 x",
// counts as 0 and does not stop the registration of a sent message.
double Punkty(std::string tekst)
{
    std::replace(tekst.begin(), tekst.end(), ',', '.');
    tekst = Trim(tekst);
    if (tekst.empty())
        return 0;
    char* koniec = nullptr;
    const double v = std::strtod(tekst.c_str(), &koniec);
    return koniec && *koniec == '\0' && std::isfinite(v) ? v : 0;
}

// Empty pieces are kept, so field positions stay fixed: "a::b" gives "a", "" and "b". An empty
// text gives one empty piece, which the confirmation loop drops for having too few fields.
std::vector<std::string> Podziel(const std::string& tekst, char znak)
{
    std::vector<std::string> czesci;
    std::string::size_type od = 0;
    for (;;) {
        const auto gdzie = tekst.find(znak, od);
        czesci.push_back(tekst.substr(od, gdzie == std::string::npos ? std::string::npos : gdzie - od));
        if (gdzie == std::string::npos)
            return czesci;
        od = gdzie + 1;
    }
}

} // namespace

std::string NumerDoWysylki(const std::string& telefon)
{
    // Two forms are accepted after trimming. Nine digits get the prefix 48, so "600100200" becomes
    // "48600100200"; twelve characters starting with '+' and ending in nine digits go out
    // unchanged. Inner blanks or dashes make the number unusable. The result is later compared as
    // text with the number in the gateway's answer, so its form matters beyond the sending itself.
    const std::string t = Trim(telefon);
    if (t.size() == 9 && Cyfry(t))
        return "48" + t;
    if (t.size() == 12 && t[0] == '+' && Cyfry(std::string_view(t).substr(3)))
        return t;
    return {};
}

bool PoprawnyAdresMail(const std::string& adres)
{
    const auto malpa = adres.find('@');
    if (malpa == std::string::npos || malpa == 0)
        return false;
    const std::string po = adres.substr(malpa + 1);
    return po.size() >= 5 && po.find('.') != std::string::npos;
}

std::string StatusListy(std::int64_t wyslane, std::int64_t bledne)
{
    // One failure outweighs any number of sent messages: 5 sent and 1 failed give "3". The CASE in
    // kLicznikiListy applies the same order in the database, so the two have to change together.
    return bledne >= 1 ? "3" : wyslane >= 1 ? "2" : "0";
}

std::string OpisStatusu(const std::string& status)
{
    // Used for lists and recipients alike; a status not named here shows as an empty text.
    if (status == "0")
        return "Do wysłania";
    if (status == "2")
        return "Poprawnie wysłane";
    if (status == "3")
        return "Z błędami";
    return {};
}

TdmSMSMailBaza::TdmSMSMailBaza(TdmSystem& system, UstawieniaModuluSMSMail ustawienia)
    : system_(system), ustawienia_(std::move(ustawienia)),
      bramka_(ustawienia_.Bramki, ustawienia_.Klucz, ustawienia_.Tls, ustawienia_.Log),
      mail_([this] { return opisListyWysylki_; }, ustawienia_.Klucz, ustawienia_.Poczta, ustawienia_.Log)
{
    // Providers, datasets, names and tables are paired by index, so the arrays below must keep one
    // order. providers_[4] belongs to query_, and WKrotkiejTransakcji takes its connection from
    // that same provider.
    const std::vector<TQelSqlProvider*> providers = system_.NewProviders(6);
    std::copy(providers.begin(), providers.end(), providers_);
    TQelClientDataSet* sets[] = {&Lista_wysylek_, &Paczki_wysylek, &Wysylki_pacjenta_, &WykazWysylek, &query_,
                                 &Pobrane_sms};
    const char* names[] = {"Lista_wysylek", "Paczki_wysylek", "Wysylki_pacjenta", "WykazWysylek", "SMSMailZapytanie",
                           "Pobrane_sms"};
    const char* tables[] = {"LISTA_WYSYLEK", "PACZKI_WYSYLEK", "WYSYLKI_PACJENTA", "", "", "POBRANE_SMS"};
    for (int i = 0; i < 6; ++i) {
        sets[i]->Name = names[i];
        sets[i]->TableName = tables[i];
        sets[i]->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        sets[i]->SetProvider(providers_[i]);
    }
    // The time is appended to the configured date format, so "dd-mm-yyyy" becomes "dd-mm-yyyy
    // HH:nn"; with no format configured the handlers get an empty one. They capture the text by
    // value because they run long after this constructor has returned.
    const std::string format = ustawienia_.FormatDaty.empty() ? std::string() : ustawienia_.FormatDaty + " HH:nn";
    for (TQelClientDataSet* ds : {&Lista_wysylek_, &Wysylki_pacjenta_, &WykazWysylek})
        ds->AfterOpen = [format](TQelClientDataSet& d) { UstawFormatDaty(d, format); };
    // Received messages show their time one way everywhere.
    Pobrane_sms.AfterOpen = [](TQelClientDataSet& d) { UstawFormatDaty(d, "dd-mm-yyyy HH:nn"); };

    Lista_wysylek_.AddField("OpisStatusu", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    Lista_wysylek_.AddField("WskBledu", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    Lista_wysylek_.OnCalcFields = [](TQelFields& f) {
        const std::string status = Trim(f.TextOf("STATUS"));
        f.FieldByName("OpisStatusu").SetAsString(OpisStatusu(status));
        f.FieldByName("WskBledu").SetAsString(status == "3" ? "B" : "");
    };
    // A post by the user needs a heading, and its status is derived from the counters whatever was
    // in the field. OdswiezWiersz posts stored values with odswiezanie_ set, and those have to go
    // in unchanged.
    Lista_wysylek_.BeforePost = [this](TQelClientDataSet& ds) {
        if (odswiezanie_)
            return;
        if (Trim(ds.FieldByName("OPIS").AsString()).empty())
            throw Error(kBrakNaglowkaListy);
        ds.FieldByName("STATUS").SetAsString(
            StatusListy(ds.FieldByName("WYSLANE").AsInteger(), ds.FieldByName("BLEDNE").AsInteger()));
    };
    // Moving to another list loads its packages and recipients. The browse test leaves out a list
    // that is just being appended, which has no children yet; Lista_wysylekZapisz loads them once
    // it is stored.
    Lista_wysylek_.AfterScroll = [this](TQelClientDataSet& ds) {
        if (Synchronizacja && !odswiezanie_ && ds.State() == TDataSetState::dsBrowse)
            Synchronizuj();
    };

    for (const char* pole : {"NazwImie", "Adres", "NazwImieAdres"})
        Wysylki_pacjenta_.AddField(pole, TFieldType::ftString, 250, TFieldKind::fkCalculated);
    Wysylki_pacjenta_.AddField("OpisStatusu", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    Wysylki_pacjenta_.AddField("WskBledu", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    Wysylki_pacjenta_.OnCalcFields = [this](TQelFields& f) { LiczPolaOdbiorcy(f); };
    // Only waiting recipients are checked. The check must be off while ZapiszBladOdbiorcy saves:
    // it judges missing addresses alone and would clear a reason such as kZaDlugiSMS from a row
    // that has a phone number.
    Wysylki_pacjenta_.BeforePost = [this](TQelClientDataSet& ds) {
        if (!odswiezanie_ && !obslugaBledu_ && Trim(ds.FieldByName("STATUS").AsString()) == "0")
            SprawdzOdbiorce(ds);
    };

    Pobrane_sms.AddField("OpisPrzeczytania", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    Pobrane_sms.AddField("OpisOdKogo", TFieldType::ftString, 200, TFieldKind::fkCalculated);
    Pobrane_sms.OnCalcFields = [](TQelFields& f) { LiczPolaPobranego(f); };
}

TdmSMSMailBaza::~TdmSMSMailBaza()
{
    // Unhooked first, so that nothing done to the list during the release can start Synchronizuj
    // in a half-destroyed module.
    Lista_wysylek_.AfterScroll = nullptr;
    ReleaseModule(system_, {&Lista_wysylek_, &Paczki_wysylek, &Wysylki_pacjenta_, &WykazWysylek, &query_, &Pobrane_sms},
                  {&providers_[0], &providers_[1], &providers_[2], &providers_[3], &providers_[4], &providers_[5]});
}

void TdmSMSMailBaza::UstawieniaMail(const std::string& host, const std::string& adres, int port,
                                    const std::string& haslo)
{
    // The mail object takes the password before the port, the reverse of this method's order.
    mail_.UstawieniaMail(host, adres, haslo, port);
}

void TdmSMSMailBaza::UstawieniaSMS(const std::string& dostawca, const std::string& idUslugi,
                                   const std::string& nadawca, const std::string& uzytkownik,
                                   const std::string& haslo, bool tls)
{
    bramka_.UstawieniaSMS(dostawca, idUslugi, nadawca, uzytkownik, haslo, tls, ustawienia_.Certyfikat);
}

std::int64_t TdmSMSMailBaza::NowyKlucz()
{
    return work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza wysyłce");
}

std::int64_t TdmSMSMailBaza::KluczListy()
{
    // 0 stands for "no current list", and callers treat values up to 0 that way.
    return Biezacy(Lista_wysylek_) ? FieldInt(Lista_wysylek_, "KLUCZ") : 0;
}

// ---------------------------------------------------------------- lists

void TdmSMSMailBaza::OtworzListe(const std::string& where, const std::vector<Variant>& params)
{
    // The condition is glued to kSelectListy, which has no trailing blank, so it has to begin with
    // one. Values travel as parameters in the order of their question marks.
    Lista_wysylek_.Close();
    Lista_wysylek_.CommandText = std::string(kSelectListy) + where;
    Lista_wysylek_.Params = params;
    Lista_wysylek_.Open();
}

void TdmSMSMailBaza::Lista_wysylekOtwarcie(const std::string& rodzaj, const std::string& status, TDateTime pocz,
                                          TDateTime kon, std::int64_t numer)
{
    rodzaj_ = rodzaj;
    numer_ = numer;
    std::string where = " WHERE RODZAJ = ? AND NUMER = ? AND DATA >= ? AND DATA < ?";
    // The days are taken as a half-open range so that the whole last day is included: from 45000.6
    // to 45001.3 becomes DATA >= 45000 and DATA < 45002.
    std::vector<Variant> params{Variant(rodzaj), Variant(numer), Variant::FromDateTime(std::floor(pocz)),
                                Variant::FromDateTime(std::floor(kon) + 1)};
    if (!Trim(status).empty()) {
        where += " AND STATUS = ?";
        params.emplace_back(Trim(status));
    }
    OtworzListe(where + " ORDER BY DATA, KLUCZ", params);
    // The sort is by date, so this makes the newest list the current one, and with Synchronizacja
    // on its packages and recipients follow.
    Lista_wysylek_.Last();
}

void TdmSMSMailBaza::ListaWysylekOtwarciePustej(const std::string& rodzaj, std::int64_t numer)
{
    rodzaj_ = rodzaj;
    numer_ = numer;
    // Opens the dataset with its columns but no rows, so a list can be appended without reading
    // old ones. rodzaj_ and numer_ are remembered because Lista_wysylekAppend copies them into the
    // new row.
    OtworzListe(" WHERE KLUCZ = 0", {});
}

void TdmSMSMailBaza::Lista_wysylekAppend(const std::string& typ)
{
    // The key is drawn before the dataset enters insert state, so a failure here leaves no
    // half-filled row behind.
    const std::int64_t klucz = NowyKlucz();
    if (!Lista_wysylek_.Active())
        ListaWysylekOtwarciePustej(rodzaj_, numer_);
    Lista_wysylek_.Append();
    Lista_wysylek_.FieldByName("KLUCZ").SetAsInteger(klucz);
    Lista_wysylek_.FieldByName("RODZAJ").SetAsString(rodzaj_);
    Lista_wysylek_.FieldByName("NUMER").SetAsInteger(numer_);
    Lista_wysylek_.FieldByName("DATA").SetAsDateTime(Now());
    Lista_wysylek_.FieldByName("STATUS").SetAsString("0");
    Lista_wysylek_.FieldByName("TYP").SetAsString(typ);
    for (const char* licznik : {"LP_WYSYLKI", "DOWYSLANIA", "WYSLANE", "BLEDNE"})
        Lista_wysylek_.FieldByName(licznik).SetAsInteger(0);
    Lista_wysylek_.FieldByName("PUNKTY").SetAsFloat(0);
}

void TdmSMSMailBaza::Lista_wysylekZapisz()
{
    if (!Lista_wysylek_.Active() || !Editing(Lista_wysylek_))
        return;
    // State and key are read before saving, because afterwards the row no longer counts as an
    // insert.
    const bool nowa = Lista_wysylek_.State() == TDataSetState::dsInsert;
    const std::int64_t lista = FieldInt(Lista_wysylek_, "KLUCZ");
    // The status follows the stored counters, which another workstation's
    // run may have changed since the list was read.
    work_.Run([&] {
        work_.SaveRow(Lista_wysylek_);
        query_.QuickExecSQL(kLicznikiListy, {}, Liczniki(lista, 0, 0, 0));
    });
    // The row is read back after the transaction, so the screen shows the counters and status the
    // database settled on.
    OdswiezListe(lista);
    if (nowa && Synchronizacja)
        Synchronizuj();
}

void TdmSMSMailBaza::Lista_wysylekAnuluj()
{
    if (Lista_wysylek_.Active() && Editing(Lista_wysylek_))
        Lista_wysylek_.Cancel();
}

void TdmSMSMailBaza::Lista_wysylekUsun()
{
    const std::int64_t lista = KluczListy();
    if (lista <= 0)
        return;
    work_.Run([&] {
        // Children go first: recipients are found through their packages, so deleting the packages
        // earlier would leave recipients that no list reaches. All three deletions share one unit
        // of work.
        query_.QuickExecSQL("DELETE FROM WYSYLKI_PACJENTA WHERE PACZKA IN "
                            "(SELECT KLUCZ FROM PACZKI_WYSYLEK WHERE LISTA = ?)",
                            {}, {Variant(lista)});
        query_.QuickExecSQL("DELETE FROM PACZKI_WYSYLEK WHERE LISTA = ?", {}, {Variant(lista)});
        work_.DeleteRow(Lista_wysylek_);
    });
    if (Synchronizacja)
        Synchronizuj();
}

void TdmSMSMailBaza::Lista_wysylekWyczysc()
{
    // The flag keeps closing from being taken for a change of list. The remembered keys are zeroed
    // as well, so the next opening reads afresh.
    odswiezanie_ = true;
    Wysylki_pacjenta_.Close();
    Paczki_wysylek.Close();
    Lista_wysylek_.Close();
    odswiezanie_ = false;
    listaPaczki_ = 0;
    listaPacjenta_ = 0;
}

void TdmSMSMailBaza::Synchronizuj()
{
    const std::int64_t lista = KluczListy();
    if (lista > 0) {
        // Without this reset Paczki_wysylekOtwarcie would return early when the same list is
        // already open and leave old packages on display.
        listaPaczki_ = 0;
        Paczki_wysylekOtwarcie(lista);
        Wysylki_pacjentaOtwarcie(lista);
    } else {
        Paczki_wysylek.Close();
        Wysylki_pacjenta_.Close();
        listaPaczki_ = 0;
        listaPacjenta_ = 0;
    }
}

// Puts the row's stored values into the dataset without a change to write.
void TdmSMSMailBaza::OdswiezWiersz(TQelClientDataSet& ds, std::int64_t klucz, const std::string& sql)
{
    // A row is refreshed only while browsing, since moving away would disturb an edit in progress.
    if (!ds.Active() || ds.State() != TDataSetState::dsBrowse || klucz <= 0)
        return;
    // Moving to the row and back is no change of the current list: the
    // packages and recipients stay as they are.
    odswiezanie_ = true;
    const TBookmark miejsce = ds.GetBookmark();
    if (!ds.Locate("KLUCZ", {Variant(klucz)})) {
        if (ds.BookmarkValid(miejsce))
            ds.GotoBookmark(miejsce);
        odswiezanie_ = false;
        return;
    }
    // With change logging off, the post below leaves nothing for a later ApplyUpdates to write.
    // The former setting is restored on success and on failure.
    const bool log = ds.LogChanges();
    try {
        query_.QuickExecSQL(sql, {}, {Variant(klucz)});
        if (!query_.IsEmpty()) {
            ds.SetLogChanges(false);
            ds.Edit();
            // Only columns present in both the query and the dataset are copied, so the caller
            // decides through its SELECT what is refreshed.
            for (int i = 0; i < query_.FieldCount(); ++i) {
                DataSetField& z = query_.Fields(i);
                if (DataSetField* f = ds.FindField(z.FieldName()))
                    f->SetValue(z.Value());
            }
            ds.Post();
        }
    } catch (...) {
        // The unfinished edit is cancelled while logging is still off and the flag still set, so
        // neither the change log nor the scroll handler notices it.
        if (Editing(ds))
            ds.Cancel();
        ds.SetLogChanges(log);
        odswiezanie_ = false;
        query_.Close();
        throw;
    }
    ds.SetLogChanges(log);
    query_.Close();
    // The return to the old row happens before the flag is dropped; otherwise AfterScroll would
    // reload packages and recipients.
    if (ds.BookmarkValid(miejsce))
        ds.GotoBookmark(miejsce);
    odswiezanie_ = false;
}

void TdmSMSMailBaza::OdswiezListe(std::int64_t lista)
{
    OdswiezWiersz(Lista_wysylek_, lista,
                  "SELECT STATUS, LP_WYSYLKI, PUNKTY, DOWYSLANIA, WYSLANE, BLEDNE FROM LISTA_WYSYLEK WHERE KLUCZ = ?");
}

std::string TdmSMSMailBaza::TekstListy(const char* pole)
{
    // The text has to come from the list whose recipients are open, which can differ from the
    // current row when Synchronizacja is off. If they are the same the dataset answers, otherwise
    // the database does. pole goes into the SQL as it stands, so pass a fixed column name, never
    // input.
    if (KluczListy() == listaPacjenta_ && listaPacjenta_ > 0)
        return Lista_wysylek_.FieldByName(pole).AsString();
    return work_.Value(std::string("SELECT ") + pole + " FROM LISTA_WYSYLEK WHERE KLUCZ = ?",
                       {Variant(listaPacjenta_)})
        .AsString();
}

// ---------------------------------------------------------------- packages

void TdmSMSMailBaza::Paczki_wysylekOtwarcie(std::int64_t lista)
{
    // Repeated calls for the same open list cost nothing. Code that needs fresh rows sets
    // listaPaczki_ to 0 first.
    if (listaPaczki_ == lista && Paczki_wysylek.Active())
        return;
    Paczki_wysylek.Close();
    Paczki_wysylek.CommandText = "SELECT * FROM PACZKI_WYSYLEK WHERE LISTA = ? ORDER BY KLUCZ";
    Paczki_wysylek.Params = {Variant(lista)};
    Paczki_wysylek.Open();
    listaPaczki_ = lista;
}

void TdmSMSMailBaza::Paczki_wysylekAppend()
{
    const std::int64_t lista = KluczListy();
    const std::int64_t klucz = NowyKlucz();
    Paczki_wysylekOtwarcie(lista);
    Paczki_wysylek.Append();
    Paczki_wysylek.FieldByName("KLUCZ").SetAsInteger(klucz);
    Paczki_wysylek.FieldByName("LISTA").SetAsInteger(lista);
    Paczki_wysylek.FieldByName("ILOSC").SetAsInteger(1);
}

void TdmSMSMailBaza::Paczki_wysylekZapisz()
{
    work_.SaveRow(Paczki_wysylek);
}

void TdmSMSMailBaza::Paczki_wysylekAnuluj()
{
    if (Paczki_wysylek.Active() && Editing(Paczki_wysylek))
        Paczki_wysylek.Cancel();
}

void TdmSMSMailBaza::Paczki_wysylekUsun()
{
    if (Paczki_wysylek.Active() && !Paczki_wysylek.IsEmpty())
        work_.DeleteRow(Paczki_wysylek);
}

void TdmSMSMailBaza::DoliczDoPaczki(std::int64_t paczka, std::int64_t ile)
{
    // The count and the removal of an emptied package belong together: a package of 1 changed by
    // -1 reaches 0 and is deleted in the same unit of work.
    work_.Run([&] {
        query_.QuickExecSQL("UPDATE PACZKI_WYSYLEK SET ILOSC = COALESCE(ILOSC, 0) + ? WHERE KLUCZ = ?", {},
                            {Variant(ile), Variant(paczka)});
        query_.QuickExecSQL("DELETE FROM PACZKI_WYSYLEK WHERE KLUCZ = ? AND COALESCE(ILOSC, 0) <= 0", {},
                            {Variant(paczka)});
    });
    if (Paczki_wysylek.Active() && listaPaczki_ > 0) {
        // The key is copied before the member is zeroed to force a new read; a deleted package
        // would otherwise stay visible.
        const std::int64_t lista = listaPaczki_;
        listaPaczki_ = 0;
        Paczki_wysylekOtwarcie(lista);
    }
}

// ---------------------------------------------------------------- recipients

void TdmSMSMailBaza::Wysylki_pacjentaOtwarcie(std::int64_t lista)
{
    Wysylki_pacjenta_.Close();
    Wysylki_pacjenta_.CommandText =
        std::string(kSelectOdbiorcow) +
        "WHERE W.PACZKA IN (SELECT KLUCZ FROM PACZKI_WYSYLEK WHERE LISTA = ?) ORDER BY W.KLUCZ";
    Wysylki_pacjenta_.Params = {Variant(lista)};
    Wysylki_pacjenta_.Open();
    // Set after a successful opening, so it names the list whose rows are really in the dataset.
    // Saving, deleting and the run use it in place of the current list row.
    listaPacjenta_ = lista;
}

void TdmSMSMailBaza::LiczPolaOdbiorcy(TQelFields& f)
{
    const std::string status = Trim(f.TextOf("STATUS"));
    const std::string adres = AdresZPol(f);
    // Companies have negative keys and a single name, while people get theirs from surname and
    // first name. A company without an address shows its name with no trailing comma.
    if (f.IntOf("PACJENT") >= 0) {
        f.FieldByName("NazwImie").SetAsString(NazwiskoImieZPol(f));
        f.FieldByName("NazwImieAdres").SetAsString(NazwiskoImieAdresZPol(f));
    } else {
        const std::string nazwa = Trim(f.TextOf("NAZWA"));
        f.FieldByName("NazwImie").SetAsString(nazwa);
        f.FieldByName("NazwImieAdres").SetAsString(adres.empty() ? nazwa : nazwa + ", " + adres);
    }
    f.FieldByName("Adres").SetAsString(adres);
    f.FieldByName("OpisStatusu").SetAsString(OpisStatusu(status));
    const std::string typ = Trim(f.TextOf("TYP"));
    // A missing address for the chosen channel marks the row at once, before any sending attempt
    // has stored an error.
    const bool brakAdresu = (typ == "S" && Trim(f.TextOf("ADRSMS")).empty()) ||
                            (typ == "M" && Trim(f.TextOf("ADRMAIL")).empty());
    const bool blad = status == "3" || brakAdresu || !Trim(f.TextOf("BLAD")).empty();
    f.FieldByName("WskBledu").SetAsString(blad ? "B" : "");
}

void TdmSMSMailBaza::Wysylki_pacjentaAppend()
{
    if (listaPacjenta_ <= 0)
        Wysylki_pacjentaOtwarcie(KluczListy());
    const std::string typListy = Trim(TekstListy("TYP"));
    const std::int64_t klucz = NowyKlucz();
    Wysylki_pacjenta_.Append();
    Wysylki_pacjenta_.FieldByName("KLUCZ").SetAsInteger(klucz);
    Wysylki_pacjenta_.FieldByName("LP_WYSYLKI").SetAsInteger(0);
    Wysylki_pacjenta_.FieldByName("STATUS").SetAsString("0");
    // A list of type "O" mixes both channels, so its recipients start as SMS, and SprawdzOdbiorce
    // may change that on saving. Other lists pass their own type on.
    Wysylki_pacjenta_.FieldByName("TYP").SetAsString(typListy == "O" ? std::string("S") : typListy);
}

void TdmSMSMailBaza::SprawdzOdbiorce(TQelClientDataSet& ds)
{
    DataSetField& typ = ds.FieldByName("TYP");
    const bool telefon = !Trim(ds.FieldByName("ADRSMS").AsString()).empty();
    const bool adres = !Trim(ds.FieldByName("ADRMAIL").AsString()).empty();
    // On a mixed list the channel changes when the chosen one has no address. SMS is taken if
    // there is a phone number and the text fits, else mail if there is an address. A mail
    // recipient without an address but with a phone and a 450-character text therefore stays mail
    // and gets kBrakAdresuMail.
    if (Trim(TekstListy("TYP")) == "O") {
        const std::string t = Trim(typ.AsString());
        if ((t == "S" && !telefon) || (t == "M" && !adres)) {
            std::string tekst = ds.FieldByName("MAIL").AsString();
            if (tekst.empty())
                tekst = TekstListy("MAIL");
            if (telefon && CharCount(tekst) <= kNajdluzszySMS)
                typ.SetAsString("S");
            else if (adres)
                typ.SetAsString("M");
        }
    }
    // Read again because the channel may just have changed. A missing address is noted in BLAD but
    // does not refuse the save, and a note that no longer applies is cleared.
    const std::string t = Trim(typ.AsString());
    DataSetField& blad = ds.FieldByName("BLAD");
    if (t == "S" && !telefon)
        blad.SetAsString(kBrakNumeruTelefonu);
    else if (t == "M" && !adres)
        blad.SetAsString(kBrakAdresuMail);
    else if (!blad.AsString().empty())
        blad.Clear();
}

void TdmSMSMailBaza::Wysylki_pacjentaZapisz()
{
    TQelClientDataSet& ds = Wysylki_pacjenta_;
    if (!ds.Active() || !Editing(ds))
        return;
    // Taken before the post ends the insert state. Counters and packages change for a new
    // recipient only; an edit of an existing one saves just its row.
    const bool nowy = ds.State() == TDataSetState::dsInsert;
    const std::int64_t lista = listaPacjenta_;
    bool nowaPaczka = false;
    ds.SaveOrKeepEditing([&] {
        work_.Run([&] {
            if (nowy) {
                // The list's row lock orders the workstations choosing a
                // package: the last one is read only while it is held.
                ZBlokadaWiersza(query_, [&] { query_.QuickExecSQL(kLicznikiListy, {}, Liczniki(lista, 1, 0, 0)); });
                query_.QuickExecSQL("SELECT FIRST 1 KLUCZ, ILOSC FROM PACZKI_WYSYLEK WHERE LISTA = ? "
                                    "ORDER BY KLUCZ DESC",
                                    {}, {Variant(lista)});
                // Both values are copied out before query_ is closed and used for the next
                // statement. With ILOSC 99 the recipient joins and makes it 100; with 100, or with
                // no package at all, a new one starts at 1.
                std::int64_t paczka = query_.IsEmpty() ? 0 : query_.FieldByName("KLUCZ").AsInteger();
                const std::int64_t ile = query_.IsEmpty() ? 0 : query_.FieldByName("ILOSC").AsInteger();
                query_.Close();
                if (paczka <= 0 || ile >= kOdbiorcowWPaczce) {
                    paczka = NowyKlucz();
                    query_.QuickExecSQL("INSERT INTO PACZKI_WYSYLEK (KLUCZ, LISTA, ILOSC) VALUES (?, ?, 1)", {},
                                        {Variant(paczka), Variant(lista)});
                    nowaPaczka = true;
                } else {
                    query_.QuickExecSQL("UPDATE PACZKI_WYSYLEK SET ILOSC = COALESCE(ILOSC, 0) + 1 WHERE KLUCZ = ?",
                                        {}, {Variant(paczka)});
                }
                // Must precede the post: the package key is how the recipient belongs to the list.
                ds.FieldByName("PACZKA").SetAsInteger(paczka);
            }
            ds.Post();
            ds.ApplyUpdates(0);
        });
    });
    if (nowy) {
        OdswiezListe(lista);
        if (Paczki_wysylek.Active() && listaPaczki_ == lista) {
            // A new package needs the whole set read again, while joining an existing one changes
            // a single ILOSC, which is refreshed in place.
            if (nowaPaczka) {
                listaPaczki_ = 0;
                Paczki_wysylekOtwarcie(lista);
            } else {
                OdswiezWiersz(Paczki_wysylek, ds.FieldByName("PACZKA").AsInteger(),
                              "SELECT ILOSC FROM PACZKI_WYSYLEK WHERE KLUCZ = ?");
            }
        }
    }
}

void TdmSMSMailBaza::Wysylki_pacjentaAnuluj()
{
    if (Wysylki_pacjenta_.Active() && Editing(Wysylki_pacjenta_))
        Wysylki_pacjenta_.Cancel();
}

void TdmSMSMailBaza::Wysylki_pacjentaUsun()
{
    TQelClientDataSet& ds = Wysylki_pacjenta_;
    if (!ds.Active() || ds.IsEmpty())
        return;
    // The keys are taken now because the row is gone after DeleteRow, while the counters and the
    // package still have to be adjusted.
    const std::int64_t lista = listaPacjenta_;
    const std::int64_t paczka = ds.FieldByName("PACZKA").AsInteger();
    const std::int64_t wysylka = ds.FieldByName("KLUCZ").AsInteger();
    work_.Run([&] {
        // The stored status counts, not the one read earlier.
        const std::string status =
            Trim(work_.Value("SELECT STATUS FROM WYSYLKI_PACJENTA WHERE KLUCZ = ?", {Variant(wysylka)}).AsString());
        // A waiting recipient lowers DOWYSLANIA and a failed one BLEDNE, which may also lift the
        // list out of status '3'. A sent one lowers nothing, so WYSLANE goes on counting messages
        // that really left.
        if (status == "0" || status == "3")
            ZBlokadaWiersza(query_, [&] {
                query_.QuickExecSQL(kLicznikiListy, {},
                                    status == "0" ? Liczniki(lista, -1, 0, 0) : Liczniki(lista, 0, 0, -1));
            });
        work_.DeleteRow(ds);
        DoliczDoPaczki(paczka, -1);
    });
    OdswiezListe(lista);
}

// ---------------------------------------------------------------- queue

void TdmSMSMailBaza::InicjowanieWysylki()
{
    // Call this before collecting recipients for a new run: WyslijDoWysylki leaves the queue
    // filled, and a second run would go through the old entries again.
    kolejka_.clear();
    przerwanie_ = false;
}

void TdmSMSMailBaza::ZapiszBladOdbiorcy(const std::string& blad)
{
    // Raised around the save so that BeforePost leaves the reason alone, and lowered on both ways
    // out. The recipient's status is not changed here.
    obslugaBledu_ = true;
    try {
        Wysylki_pacjenta_.Edit();
        Wysylki_pacjenta_.FieldByName("BLAD").SetAsString(blad);
        work_.SaveRow(Wysylki_pacjenta_);
    } catch (...) {
        obslugaBledu_ = false;
        throw;
    }
    obslugaBledu_ = false;
}

bool TdmSMSMailBaza::BiezaceDoWysylki()
{
    TQelClientDataSet& ds = Wysylki_pacjenta_;
    if (!ds.Active() || ds.IsEmpty())
        return false;
    // An already sent recipient counts as success but is not queued, so it cannot go out twice
    // this way.
    if (Trim(ds.FieldByName("STATUS").AsString()) == "2")
        return true;
    PozycjaDoWysylki p;
    p.Paczka = ds.FieldByName("PACZKA").AsInteger();
    p.Wysylka = ds.FieldByName("KLUCZ").AsInteger();
    p.Typ = Trim(ds.FieldByName("TYP").AsString());
    std::string blad;
    if (p.Typ == "S") {
        p.telefon = NumerDoWysylki(ds.FieldByName("ADRSMS").AsString());
        if (p.telefon.empty())
            blad = kBrakNumeruTelefonu;
    } else if (p.Typ == "M") {
        p.Adres = Trim(ds.FieldByName("ADRMAIL").AsString());
        if (!PoprawnyAdresMail(p.Adres))
            blad = kBrakAdresuMail;
    }
    if (blad.empty()) {
        p.Tresc = ds.FieldByName("MAIL").AsString();
        // The recipient's own text wins over the list's. The flag decides the route later: an own
        // text is sent singly, while shared-text SMS are collected into one call per package.
        p.WlasnaTresc = !p.Tresc.empty();
        if (!p.WlasnaTresc)
            p.Tresc = TekstListy("MAIL");
        if (p.Tresc.empty())
            blad = kBrakTresci;
        else if (p.Typ == "S" && CharCount(p.Tresc) > kNajdluzszySMS)
            blad = kZaDlugiSMS;
    }
    // The reason is stored on the row, so the user sees why it stayed out of the queue; false
    // tells the caller that not everything was taken.
    if (!blad.empty()) {
        ZapiszBladOdbiorcy(blad);
        return false;
    }
    p.NazwaAdres = ds.FieldByName("NazwImieAdres").AsString();
    // A row added since the recipients were read has no name of its own yet.
    if (ds.FieldByName("NAZWISKO").IsNull() && ds.FieldByName("NAZWA").IsNull()) {
        const std::int64_t pacjent = FieldInt(ds, "PACJENT");
        p.NazwaAdres = NazwaPodmiotuWZapytaniu(query_, pacjent < 0 ? "K" : "C", pacjent < 0 ? -pacjent : pacjent);
    }
    // The queue stays sorted by package, then by recipient, whatever the order of the calls. With
    // (1,10), (2,12), (3,20) queued, (2,15) goes in before (3,20). The run relies on this to find
    // where a package ends.
    const auto miejsce = std::upper_bound(kolejka_.begin(), kolejka_.end(), p, [](const auto& a, const auto& b) {
        return a.Paczka != b.Paczka ? a.Paczka < b.Paczka : a.Wysylka < b.Wysylka;
    });
    kolejka_.insert(miejsce, std::move(p));
    return true;
}

bool TdmSMSMailBaza::CaloscDoWysylki()
{
    TQelClientDataSet& ds = Wysylki_pacjenta_;
    if (!ds.Active())
        return false;
    bool wszystkie = true;
    ds.DisableControls();
    try {
        ds.First();
        while (!ds.Eof()) {
            // An interruption ends the pass with false, and what was queued so far stays queued.
            // An unusable recipient also gives false, but the pass goes on to the next one.
            if (przerwanie_) {
                wszystkie = false;
                break;
            }
            if (Trim(ds.FieldByName("STATUS").AsString()) != "2" && !BiezaceDoWysylki())
                wszystkie = false;
            ds.Next();
        }
    } catch (...) {
        ds.EnableControls();
        throw;
    }
    ds.EnableControls();
    return wszystkie;
}

// ---------------------------------------------------------------- the run

namespace {

// The recipient's stored status and list, its row locked for the transaction;
// false when the row is gone.
bool StanOdbiorcy(Transaction& t, std::int64_t wysylka, std::string& status, std::int64_t& lista)
{
    // WITH LOCK holds the recipient's row until the transaction ends, so the status used to adjust
    // the list's counters cannot change between this read and the update.
    Statement czytaj(t, "SELECT STATUS, PACZKA FROM WYSYLKI_PACJENTA WHERE KLUCZ = ? WITH LOCK");
    czytaj.SetParams({Variant(wysylka)});
    ResultSet r = czytaj.Open();
    if (!r.Next())
        return false;
    status = Trim(r.Value(0u).AsString());
    lista = QueryValue(t, "SELECT LISTA FROM PACZKI_WYSYLEK WHERE KLUCZ = ?", {r.Value(1u)}).AsInteger();
    return true;
}

} // namespace

void TdmSMSMailBaza::Postep(const std::string& tekst)
{
    // The pointer refers to the caller's function and is set only during a run, so both a null
    // pointer and an empty function have to be handled.
    if (status_ && *status_)
        (*status_)(tekst);
}

void TdmSMSMailBaza::WKrotkiejTransakcji(const std::function<void(Transaction&)>& praca)
{
    // Up to six attempts, numbered 0 to 5, each in a new transaction; only a write conflict is
    // retried. The work may run several times, so it must read its data inside and leave no
    // effects outside the database.
    for (int proba = 0;; ++proba) {
        Transaction t(providers_[4]->GetConnection());
        try {
            praca(t);
            t.Commit();
            return;
        } catch (const std::exception& e) {
            if (t.Active())
                t.Rollback();
            if (proba >= 5 || !IsWriteConflict(e))
                throw;
        }
    }
}

void TdmSMSMailBaza::OznaczWyslany(std::int64_t wysylka, const std::string& ident, double punkty)
{
    WKrotkiejTransakcji([&](Transaction& t) {
        std::string status;
        std::int64_t lista = 0;
        if (!StanOdbiorcy(t, wysylka, status, lista))
            return;
        // Negative points are dropped. A waiting recipient then moves the counters by -1, +1, 0
        // and a formerly failed one by 0, +1, -1, so repeating a failed message shifts it from
        // failed to sent.
        const double dodane = punkty > 0 ? punkty : 0;
        // A row another workstation marked sent meanwhile is not counted twice.
        if (status != "2")
            ExecuteSql(t, kLicznikiListy,
                       Liczniki(lista, status == "0" ? -1 : 0, 1, status == "3" ? -1 : 0, dodane));
        // Left empty the value is bound as NULL, and COALESCE in the statement keeps the stored
        // IDENT. The 30 characters match the VARCHAR(30) there.
        Variant identyfikator;
        if (!ident.empty())
            identyfikator = Variant(TranslateDOS852(LeftChars(ident, 30), true));
        // The CASTs state the parameter types instead of leaving them to be derived from the
        // expression. dodane is bound twice because its value occurs twice, and without points the
        // stored PUNKTY stays.
        ExecuteSql(t,
                   "UPDATE WYSYLKI_PACJENTA SET BLAD = NULL, STATUS = '2', DATA_WYSYLKI = ?, "
                   "LP_WYSYLKI = COALESCE(LP_WYSYLKI, 0) + 1, ZMIENIANO = CURRENT_TIMESTAMP, "
                   "PUNKTY = CASE WHEN CAST(? AS DOUBLE PRECISION) > 0 THEN CAST(? AS DOUBLE PRECISION) ELSE PUNKTY END, "
                   "IDENT = COALESCE(CAST(? AS VARCHAR(30)), IDENT) WHERE KLUCZ = ?",
                   {Variant::FromDateTime(Now()), Variant(dodane), Variant(dodane),
                    identyfikator, Variant(wysylka)});
    });
}

void TdmSMSMailBaza::OznaczBledny(std::int64_t wysylka, const std::string& blad)
{
    WKrotkiejTransakcji([&](Transaction& t) {
        std::string status;
        std::int64_t lista = 0;
        if (!StanOdbiorcy(t, wysylka, status, lista))
            return;
        // Only a waiting recipient moves the counters, since one that failed before is already
        // counted in BLEDNE. The statement below likewise keeps a status other than '0', so a sent
        // message stays sent and merely receives the error text.
        if (status == "0")
            ExecuteSql(t, kLicznikiListy, Liczniki(lista, -1, 0, 1));
        // These statements do not pass through the datasets with their DOS852 translation, so the
        // text is re-coded by hand.
        ExecuteSql(t,
                   "UPDATE WYSYLKI_PACJENTA SET BLAD = ?, STATUS = CASE WHEN STATUS = '0' THEN '3' ELSE STATUS END, "
                   "LP_WYSYLKI = COALESCE(LP_WYSYLKI, 0) + 1, ZMIENIANO = CURRENT_TIMESTAMP WHERE KLUCZ = ?",
                   {Variant(TranslateDOS852(blad, true)), Variant(wysylka)});
    });
}

bool TdmSMSMailBaza::WyslijDoWysylki(const std::function<void(const std::string&)>& status)
{
    if (kolejka_.empty())
        throw Error(kBrakPowiadomien);
    status_ = &status;
    // Results of the previous run are cleared first. bladSMS_ is also a stop condition of the
    // sending loop, so an old error would keep this run from starting.
    bladSMS_.clear();
    bladMail_.clear();
    bramka_.WyczyscCSV();
    const std::string dostawca = bramka_.DostawcaSMS();
    const bool znana = ZnanaBramka(dostawca);
    const std::int64_t lista = listaPacjenta_;
    bool wynik = true;

    // Runs on both exits. Controls are enabled under the flag so that no scroll event reloads the
    // lists, then the counters and recipients are read again and the cursor returns to the
    // recipient it was on. status_ is dropped because the caller's function may not outlive the
    // call.
    auto odswiez = [&] {
        odswiezanie_ = true;
        Wysylki_pacjenta_.EnableControls();
        Lista_wysylek_.EnableControls();
        odswiezanie_ = false;
        OdswiezListe(lista);
        if (Wysylki_pacjenta_.Active() && listaPacjenta_ > 0) {
            const std::int64_t biezacy = Wysylki_pacjenta_.IsEmpty() ? 0 : Wysylki_pacjenta_.FieldByName("KLUCZ").AsInteger();
            Wysylki_pacjentaOtwarcie(listaPacjenta_);
            if (biezacy > 0)
                Wysylki_pacjenta_.Locate("KLUCZ", {Variant(biezacy)});
        }
        status_ = nullptr;
    };
    Wysylki_pacjenta_.DisableControls();
    Lista_wysylek_.DisableControls();
    try {
        const bool sms = std::any_of(kolejka_.begin(), kolejka_.end(), [](const auto& p) { return p.Typ == "S"; });
        // Checked before anything is sent, so a missing file name cannot leave a run half done.
        if (sms && dostawca == "CSV" && Trim(AdresPlikuCSV).empty())
            throw Error("Brak nazwy pliku CSV dla wysyłki SMS");
        // The mail object asks for this heading through the function given in the constructor, so
        // it must be loaded before the first mail.
        opisListyWysylki_ = work_.Value("SELECT OPIS FROM LISTA_WYSYLEK WHERE KLUCZ = ?", {Variant(lista)}).AsString();
        const std::string zalacznik =
            Trim(work_.Value("SELECT ZALACZNIK FROM LISTA_WYSYLEK WHERE KLUCZ = ?", {Variant(lista)}).AsString());
        // Committed before sending, so an attempt that fails later is counted too.
        WKrotkiejTransakcji([&](Transaction& t) {
            ExecuteSql(t, "UPDATE LISTA_WYSYLEK SET LP_WYSYLKI = COALESCE(LP_WYSYLKI, 0) + 1 WHERE KLUCZ = ?",
                       {Variant(lista)});
        });

        std::string odpowiedzi;
        auto dolacz = [&](const std::string& odpowiedz) {
            if (odpowiedz.empty())
                return;
            odpowiedzi += (odpowiedzi.empty() ? "" : ";") + odpowiedz;
        };
        std::vector<std::size_t> zebrane;
        std::string numery;
        std::int64_t paczkaZebranych = 0;
        // Sends the collected numbers in one call with the text of the first. That is correct
        // because only recipients using the list's text are collected. The collection is emptied
        // even when nothing was sent.
        auto wyslijZebrane = [&](std::int64_t nastepna) {
            if (!zebrane.empty() && !przerwanie_ && znana) {
                Postep("SMS-y zbiorczo");
                try {
                    std::string odpowiedz = bramka_.WyslijSMS(numery, kolejka_[zebrane.front()].Tresc);
                    // For a single number the number is added as the fourth field, which the
                    // confirmation loop needs: "OK:77:0.16" becomes "OK:77:0.16:48600100200".
                    if (zebrane.size() == 1 && dostawca == "SMSAPI" && !odpowiedz.empty())
                        odpowiedz += ":" + kolejka_[zebrane.front()].telefon;
                    dolacz(odpowiedz);
                } catch (const ConnectionLostError&) {
                    throw;
                } catch (const std::exception& e) {
                    bladSMS_ = e.what();
                    wynik = false;
                }
            }
            zebrane.clear();
            numery.clear();
            paczkaZebranych = nastepna;
        };

        for (std::size_t i = 0; i < kolejka_.size() && bladSMS_.empty() && !przerwanie_; ++i) {
            PozycjaDoWysylki& p = kolejka_[i];
            if (p.Typ == "S") {
                // A change of package sends what was collected: with SMS from packages 5, 5, 6 the
                // first two go out together when the third is reached.
                if (p.Paczka != paczkaZebranych)
                    wyslijZebrane(p.Paczka);
                // The call just made may have failed, and then this recipient must not be sent
                // either.
                if (!bladSMS_.empty())
                    break;
                if (p.WlasnaTresc) {
                    Postep("SMS : " + p.NazwaAdres);
                    try {
                        std::string odpowiedz = bramka_.WyslijSMS(p.telefon, p.Tresc);
                        if (dostawca == "SMSAPI" && !odpowiedz.empty())
                            odpowiedz += ":" + p.telefon;
                        dolacz(odpowiedz);
                    } catch (const ConnectionLostError&) {
                        throw;
                    } catch (const std::exception& e) {
                        // An error with a single message stays with its recipient and the loop
                        // goes on, unlike an error of a collected call, which stops the sending.
                        p.Blad = LeftChars(e.what(), 250);
                    }
                } else if (znana) {
                    zebrane.push_back(i);
                    numery += (numery.empty() ? "" : ",") + p.telefon;
                }
            } else if (p.Typ == "M") {
                Postep("Mail : " + p.NazwaAdres);
                std::string blad;
                try {
                    mail_.WyslijMail(p.Adres, p.Tresc, zalacznik);
                } catch (const std::exception& e) {
                    // An empty text means success below, so an exception without a message gets a
                    // general one.
                    blad = e.what();
                    if (blad.empty())
                        blad = "Błąd wysyłki maila";
                }
                // Mail is recorded at once, because WyslijMail reports a refusal by an exception.
                // SMS wait for the gateway's answers after the loop.
                if (blad.empty()) {
                    OznaczWyslany(p.Wysylka, {}, 0);
                } else {
                    OznaczBledny(p.Wysylka, blad);
                    bladMail_ = blad;
                    wynik = false;
                }
            }
        }
        // The last package has no following one to trigger its sending.
        wyslijZebrane(0);

        // The "CSV" channel's lines go to their file before any of them
        // counts as sent: a file that cannot be written leaves them failed.
        if (dostawca == "CSV" && !bramka_.BuforCSV().empty()) {
            std::ofstream plik(AdresPlikuCSV, std::ios::binary | std::ios::trunc);
            for (const std::string& linia : bramka_.BuforCSV())
                plik << linia << "\r\n";
            // Closed explicitly before the test, so that an error in writing out the buffer is
            // noticed too. Dropping the answers then leaves no SMS confirmed.
            plik.close();
            if (!plik) {
                bladSMS_ = "Nie można zapisać pliku " + AdresPlikuCSV;
                odpowiedzi.clear();
                wynik = false;
            }
        }

        Postep("Rejestracja potwierdzeń wysłania SMS-ów");
        if (znana) {
            for (const std::string& pozycja : Podziel(odpowiedzi, ';')) {
                const std::vector<std::string> pola = Podziel(pozycja, ':');
                // A confirmation is "OK", an identifier, the points and the number, separated by
                // colons. Pieces with another first field or without a number confirm nobody.
                if (pola.size() < 4 || Trim(pola[0]) != "OK" || Trim(pola[3]).empty())
                    continue;
                const std::string numer = Trim(pola[3]);
                for (PozycjaDoWysylki& p : kolejka_) {
                    // Each confirmation serves one recipient: the change from "S" to "K" takes the
                    // entry out of the search, so two recipients sharing a number need two
                    // answers.
                    if (p.Typ == "S" && p.Etap == "S" && p.telefon == numer) {
                        p.OK = true;
                        p.Etap = "K";
                        OznaczWyslany(p.Wysylka, Trim(pola[1]), Punkty(pola[2]));
                        Postep("Wysłano SMS : " + p.NazwaAdres);
                        break;
                    }
                }
            }
        }
        // After an interruption the unconfirmed SMS recipients keep their stored status and can be
        // queued again. Otherwise each is marked failed, including those the loop never reached
        // because an SMS error stopped it.
        if (!przerwanie_) {
            for (const PozycjaDoWysylki& p : kolejka_) {
                if (p.Typ != "S" || p.OK)
                    continue;
                OznaczBledny(p.Wysylka, p.Blad.empty() ? std::string(kSMSNiePotwierdzony) : p.Blad);
                Postep("Błąd SMS : " + p.NazwaAdres);
            }
        }
    } catch (...) {
        // The original exception matters more, so an error while restoring the display is
        // swallowed and the first one goes on to the caller.
        try {
            odswiez();
        } catch (...) {
        }
        throw;
    }
    odswiez();
    return wynik;
}

// ---------------------------------------------------------------- history

void TdmSMSMailBaza::WykazWysylekOtworz(const TQelOpenDataObject& warunki)
{
    WykazWysylek.Close();
    std::string where;
    std::vector<Variant> params;
    // Tested against 0 and not for a positive value, so the negative key of a company works as a
    // condition too.
    if (warunki.IntOf("WysylkiPacjent") != 0) {
        where += " AND W.PACJENT = ?";
        params.emplace_back(warunki.IntOf("WysylkiPacjent"));
    }
    if (!warunki.TextOf("WysylkiStatusPacjenta").empty()) {
        where += " AND W.STATUS = ?";
        params.emplace_back(warunki.TextOf("WysylkiStatusPacjenta"));
    }
    // Without a condition the dataset stays closed and the whole history is not read.
    if (where.empty())
        return;
    // The order text comes from two fixed strings, so the caller's value never enters the SQL.
    const std::string porzadek =
        warunki.TextOf("Order") == "WYSYLKA" ? "W.DATA_WYSYLKI, W.KLUCZ" : "L.DATA, W.DATA_WYSYLKI, W.KLUCZ";
    // Each condition begins with the five characters " AND ", and substr(5) cuts them from the
    // first one. The list's columns carry the prefix L_ because both tables have STATUS, MAIL and
    // PUNKTY.
    WykazWysylek.CommandText =
        "SELECT L.OPIS AS L_OPIS, L.DATA AS L_DATA, L.STATUS AS L_STATUS, L.PUNKTY AS L_PUNKTY, L.MAIL AS L_MAIL, "
        "L.ZALACZNIK AS L_ZALACZNIK, W.ADRMAIL, W.ADRSMS, W.TYP, W.STATUS, W.BLAD, W.IDENT, W.MAIL, W.PUNKTY, "
        "W.DATA_WYSYLKI FROM WYSYLKI_PACJENTA W JOIN PACZKI_WYSYLEK P ON P.KLUCZ = W.PACZKA "
        "JOIN LISTA_WYSYLEK L ON L.KLUCZ = P.LISTA WHERE " +
        where.substr(5) + " ORDER BY " + porzadek;
    WykazWysylek.Params = params;
    WykazWysylek.Open();
}

bool TdmSMSMailBaza::DaneDoMaila(std::string& temat, std::string& tresc)
{
    if (!OknoDanychMaila)
        FunkcjaNiedostepna("Dane do maila");
    return OknoDanychMaila(temat, tresc);
}

std::unique_ptr<TdmSMSMailBaza> UtworzModulSMSMail(TdmSystem& system, const TQelParamList* zmienne,
                                                   std::function<SecretKey()> klucz, const std::string& formatDaty)
{
    UstawieniaModuluSMSMail u;
    u.Bramki = UstawieniaBramekSMS::Czytaj(zmienne);
    u.Klucz = std::move(klucz);
    u.FormatDaty = formatDaty;
    std::string pem;
    {
        // The provider is borrowed for this one value and the dataset detached from it before the
        // block ends, so it is given back before the module takes its own six.
        ScopedProvider provider(system);
        TQelClientDataSet query;
        query.SetProvider(&*provider);
        pem = FirstValue(query, "SELECT FIRST 1 SMS_CERT_WLASNY FROM SYSTEMU_DANE").AsString();
        query.SetProvider(nullptr);
    }
    u.Certyfikat = DaneCertyfikatuSMS::Czytaj(zmienne, pem);
    auto modul = std::make_unique<TdmSMSMailBaza>(system, std::move(u));
    modul->Ustaw(UstawieniaPowiadomien::Czytaj(zmienne));
    return modul;
}

} // namespace qel
