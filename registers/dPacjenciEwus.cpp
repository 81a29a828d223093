// Insurance checks (eWUŚ) and statements of the current patient: the check
// through the NFZ broker, the answers kept in ODPOWIEDZI_EWUS and in the
// patient's last-check columns, statements, their deletion, the answers of
// a stay, and the warnings banner of registration.
#include "dPacjenci.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"

#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"

#include <cctype>
#include <cmath>

namespace qel {

namespace {

// The name of the table's key as ViolatedConstraint reports it. OswiadczeniePacjenta compares
// against it, so renaming the key in the database without changing this text would let the raw
// database error through in place of the readable one.
constexpr const char* kAnswerKey = "PK_ODPOWIEDZI_EWUS";
// Raised from two places, the count made before the transaction and the key violation caught after
// it, so the user reads the same message whichever one notices the duplicate.
const std::string kJestOswiadczenie = "Jest już oswiadczenie na wskazany dzień";

// Separates statement rows from broker answers, since both kinds share ODPOWIEDZI_EWUS and are
// told apart by TEST_CWU alone. The stay filter, storing and deleting all depend on this test, so
// a new statement status has to be added here and in the SQL list of OswiadczeniePacjenta.
bool Oswiadczenie(const std::string& status) { return status == "OSW" || status == "OSO"; }


// The broker's error as the user sees it. The error may echo the request;
// the password never reaches the screen or a log through it.
std::string BladEWUS(const std::string& tekst, const std::string& haslo)
{
    // Decoding comes first, so the password is looked for in the text that will actually be shown.
    std::string wynik = DecodePolishCharRefs(tekst);
    // An empty password would be found at each position and the loop would go on inserting stars
    // without end. Stepping three characters on skips the stars just written, so a password that
    // itself consists of a star is not matched again inside its own replacement.
    if (!haslo.empty())
        for (std::size_t p = wynik.find(haslo); p != std::string::npos; p = wynik.find(haslo, p + 3))
            wynik.replace(p, haslo.size(), "***");
    return "System e-WUŚ sygnalizuje błąd\n\n" + wynik;
}

// Pads to two digits, so 5 gives "05" and 15 stays "15". The callers pass a day already checked to
// lie between 1 and 31.
std::string Dwucyfrowo(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Day 5 of month 3 gives "KWARANTANNA do 05 " followed by the month's name. Without a quarantine
// the result is empty, which EWUSdlaPesel relies on when it joins the text unconditionally.
std::string OpisKwarantanny(const KwarantannaEWUS& k)
{
    return k.Jest ? "KWARANTANNA do " + Dwucyfrowo(k.Dzien) + " " + AccountingMonthName(k.Miesiac) : std::string();
}

bool Cyfry(const std::string& s, std::size_t od, std::size_t ile)
{
    // The length is tested before the character is read, so a range reaching past the end gives
    // false. The cast matters because isdigit is undefined for negative char values, which Polish
    // letters can be.
    for (std::size_t i = od; i < od + ile; ++i)
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

void Linia(std::string& out, const char* code, const char* text)
{
    // One entry of parameter text, for example "4=inny" with its line end. The entry belongs to
    // the section header appended last, so the order of calls in StatementDictionariesText decides
    // where it lands.
    out += code;
    out += "=";
    out += text;
    out += "\r\n";
}

} // namespace

// ------------------------------------------------------------ helpers

void SprawdzanieUprawnienEWUS::SprawdzUprawnieniaEWUS(const std::string&, const std::string&, const std::string&,
                                                       const std::string&, const std::string&, const std::string&,
                                                       const std::string&, OdpowiedzEWUS_Sprawdzenia&)
{
    // Both check methods call this inside their try block, so a missing exchange ends as the error
    // text made by BladEWUS and not as a stored answer.
    FunkcjaNiedostepna("sprawdzenie uprawnień eWUŚ");
}

// Worked example: "[KW 1503]ABC" has its digits at indexes 4 to 7, giving day 15 and month 3, and
// the surname "ABC" from index 9. "[KW 1513]ABC" fails the month range, so Jest stays false and
// Nazwisko keeps the whole text.
KwarantannaEWUS OdczytajKwarantanne(const std::string& nazwisko)
{
    KwarantannaEWUS k;
    k.Nazwisko = nazwisko;
    // The minimum of ten characters guarantees at least one character at index 9, and the digit
    // test must pass before stoi, which would otherwise throw on unreadable text.
    if (nazwisko.rfind("[KW", 0) != 0 || nazwisko.size() < 10 || !Cyfry(nazwisko, 4, 4))
        return k;
    const int dzien = std::stoi(nazwisko.substr(4, 2));
    const int miesiac = std::stoi(nazwisko.substr(6, 2));
    // Day and month are checked separately, not as a calendar date, so day 31 passes with any
    // month from 1 to 12.
    if (dzien < 1 || dzien > 31 || miesiac < 1 || miesiac > 12)
        return k;
    k.Jest = true;
    k.Dzien = dzien;
    k.Miesiac = miesiac;
    k.Nazwisko = Trim(nazwisko.substr(9));
    return k;
}

std::string StatementDictionariesText()
{
    // The codes are the values stored with a statement: OswiadczeniePacjenta writes them to the
    // DOK_UBEZP_ columns, and DaneOswiadczenia starts with "OSP" and "1". Changing a code here
    // would leave stored rows and those defaults without a description.
    std::string t = "[OswiadczenieRodzaj]\r\n";
    Linia(t, "OSE", "oświadczenie, o którym mowa w art. 50 ust. 2a ustawy (za pośr.systemów teleinformatycznych)");
    Linia(t, "OSP", "oświadczenie, o którym mowa w art. 50 ust. 6 ustawy");
    t += "[Oswiadczenie_SposobZlozenia]\r\n";
    Linia(t, "1", "ustne (fakt złożenia odnotowany przez świadczeniodawcę w formie pisemnej, o ile teleporada nie "
                  "była rejestrowana)");
    Linia(t, "2", "elektronicznie (na odpowiednim urządzeniu rejestrującym podpis jako grafikę lub w formie "
                  "wiadomości e-mail)");
    Linia(t, "3", "wykorzystanie elektronicznego konta pacjenta (potwierdzenie osobiście lub wg art.20a ust.1 pkt 1 "
                  "ustawy -Dz.U.z 2021r.poz.670, z późn.zm.)");
    Linia(t, "4", "inny");
    t += "[Oswiadczenie_PotwierdzenieTozsamosci]\r\n";
    Linia(t, "1", "na podst.danych przekazanych przez pacjenta, zweryfikowanych danymi z dokumentacji medycznej lub "
                  "deklaracji wyboru(art.10 ustawy-Dz.U.z 2021r.poz.1050)");
    Linia(t, "2", "okazanie przez pacjenta dokumentu potwierdzającego tożsamość(wyłącznie wideoporada)");
    Linia(t, "3", "wykorzystanie elektronicznego konta pacjenta (potwierdzenie osobiście lub wg art.20a ust.1 pkt 1 "
                  "ustawy -Dz.U.z 2021r.poz.670, z późn.zm.)");
    Linia(t, "4", "inny");
    return t;
}

void WyliczOpisOdpowiedziEWUS(TQelFields& f, const std::string& dateFormat)
{
    TQelField* opis = f.FindField("Opis_cwu");
    if (!opis)
        return;
    // A row without a status gets an empty description, not a lone date. The field is written in
    // this case too, so text from an earlier calculation does not stay.
    const std::string test = Trim(f.TextOf("TEST_CWU"));
    if (test.empty()) {
        opis->SetAsString(std::string());
        return;
    }
    // A rowset may lack NR_OSW, so the field is looked up first. Zero means no statement number,
    // and the status text then gets an empty one.
    const std::int64_t nr = f.FindField("NR_OSW") ? f.IntOf("NR_OSW") : 0;
    opis->SetAsString(FormatDateTime(dateFormat, f.DateOf("DATA_CWU")) + " : " +
                           OpisStatusuEWUS(test, nr > 0 ? std::to_string(nr) : std::string()));
}

// ------------------------------------------------------------ module

void TdmPacjenci::PrzygotujOdpowiedziEWUS()
{
    Odpowiedzi_EWUS.AddField("Opis_cwu", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    // The format is read at each calculation, so a changed [Display] setting takes effect without
    // reopening. The workstation's format serves when none is set.
    Odpowiedzi_EWUS.OnCalcFields = [this](TQelFields& f) {
        std::string format = context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat") : "";
        WyliczOpisOdpowiedziEWUS(f, format.empty() ? LocaleDateFormat() : format);
    };
    // Keeps statements and answers with status "11" whose day lies within the stay, both end days
    // included. Times are cut off first, so an answer from the afternoon of the discharge day
    // still counts. It reads the dates that FiltrowanieEwus sets.
    Odpowiedzi_EWUS.OnFilterRecord = [this](TQelClientDataSet& ds) {
        if (!Oswiadczenie(TrimmedText(ds, "TEST_CWU")) && TrimmedText(ds, "TEST_CWU") != "11")
            return false;
        const TDateTime dzien = DateOf(FieldDate(ds, "DATA_CWU"));
        return dzien >= DateOf(ewusPrzyjecie_) && dzien <= DateOf(ewusWypis_);
    };
}

void TdmPacjenci::OdpowiedziEwusOtworz()
{
    // The bound parameter tells whose rows are open. When they are the current patient's, the rows
    // are left as they are and not read again; use the overload with a key when fresh data is
    // needed.
    if (Odpowiedzi_EWUS.Active() && Odpowiedzi_EWUS.Params.size() == 1 &&
        Odpowiedzi_EWUS.Params[0].AsInteger() == klucz_)
        return;
    OdpowiedziEwusOtworz(klucz_);
}

void TdmPacjenci::OdpowiedziEwusOtworz(std::int64_t pacjent)
{
    Reopen(Odpowiedzi_EWUS, "SELECT * FROM ODPOWIEDZI_EWUS WHERE pacjent = ? ORDER BY Data_cwu", {Variant(pacjent)});
}

NadawcaEWUS TdmPacjenci::Nadawca(std::string& idntLek)
{
    // The visit data object knows the unit's NFZ installation and refuses
    // missing sender data with its own messages.
    if (!NadawcaSprawdzenia)
        throw Error("Brak lub błędny oddział NFZ w danych instalacji");
    NadawcaEWUS n = NadawcaSprawdzenia();
    // The doctor's identifier goes to the broker for a "LEK" sender and is blanked for other
    // kinds. The argument is changed in place, which is why callers pass a copy.
    if (n.Typ != "LEK")
        idntLek.clear();
    return n;
}

void TdmPacjenci::WeryfikacjaEWUS(const std::string& login, const std::string& haslo, const std::string& idntLek,
                                  bool komunikaty)
{
    if (!Biezacy(Pacjenci))
        return;
    // The sender is settled before the try block, so missing sender data leaves this method as an
    // exception, while a failure of the exchange itself becomes a message.
    std::string lekarz = idntLek;
    const NadawcaEWUS n = Nadawca(lekarz);
    std::string pesel = TrimmedText(Pacjenci, "PESEL");
    // A patient without a PESEL is checked under the number in PeselUbezpieczyciela.
    if (pesel.empty())
        pesel = TrimmedText(Pacjenci, "PeselUbezpieczyciela");
    SprawdzanieUprawnienEWUS standIn;
    SprawdzanieUprawnienEWUS& sprawdzanie = UprawnieniaEWUS ? *UprawnieniaEWUS : standIn;
    OdpowiedzEWUS_Sprawdzenia o;
    try {
        sprawdzanie.SprawdzUprawnieniaEWUS(login, haslo, n.Oddzial, n.Typ, n.Ident, lekarz, pesel, o);
    } catch (const std::exception& e) {
        InfoMessage(BladEWUS(e.what(), haslo));
        return;
    }
    // The answer is stored before any message appears. The time given by the exchange is
    // preferred, and the current time stands in when it is zero.
    ZapiszEwus(o.Status, o.UprRec, o.Odpowiedz, o.Czas > 0 ? o.Czas : Now());
    // A quiet run (komunikaty false) still reports each status other than "11". The quarantine and
    // additional information below are shown regardless of that flag, and a quarantine takes the
    // place of the additional information.
    if (komunikaty || o.Status != "11")
        InfoMessage(o.Nazwisko + " " + o.Imie + "\n" + OpisStatusuEWUS(o.Status, ""));
    const KwarantannaEWUS k = OdczytajKwarantanne(o.Nazwisko);
    if (k.Jest)
        InfoMessage(k.Nazwisko + " " + o.Imie + "\n" + OpisKwarantanny(k));
    else if (!o.Informacje.empty())
        InfoMessage(o.Nazwisko + " " + o.Imie + "\n" + o.Informacje);
}

// Checks any PESEL without reading or storing a patient: the outcome goes to opis, or to blad with
// a false result. Both are cleared first, so a caller does not see text from an earlier call.
bool TdmPacjenci::EWUSdlaPesel(const std::string& login, const std::string& haslo, const std::string& idntLek,
                               const std::string& pesel, std::string& opis, std::string& blad)
{
    opis.clear();
    blad.clear();
    std::string lekarz = idntLek;
    const NadawcaEWUS n = Nadawca(lekarz);
    SprawdzanieUprawnienEWUS standIn;
    SprawdzanieUprawnienEWUS& sprawdzanie = UprawnieniaEWUS ? *UprawnieniaEWUS : standIn;
    OdpowiedzEWUS_Sprawdzenia o;
    try {
        sprawdzanie.SprawdzUprawnieniaEWUS(login, haslo, n.Oddzial, n.Typ, n.Ident, lekarz, pesel, o);
    } catch (const std::exception& e) {
        blad = BladEWUS(e.what(), haslo);
        return false;
    }
    if (o.Status.empty()) {
        blad = "nieokreślony błąd";
        return false;
    }
    const KwarantannaEWUS k = OdczytajKwarantanne(o.Nazwisko);
    // The surname is shown without its quarantine prefix. The parts are joined by fixed line
    // breaks, so a missing quarantine leaves an empty line before the additional information.
    opis = k.Nazwisko + " " + o.Imie + "\n" + OpisStatusuEWUS(o.Status, "") + "\n" + OpisKwarantanny(k) + "\n" +
           o.Informacje;
    return true;
}

void TdmPacjenci::ZapiszStanPacjentaEwus(const std::function<void()>& zmiana)
{
    // Runs the given change and saves the patient with the PRZETWARZANIE state set and user
    // stamping switched off. The previous values are remembered, not assumed, so nested or already
    // processing callers get their own settings back on success and on failure.
    TQelParamList& stan = Pacjenci.GetQelDataSetCustomState();
    const bool przetwarzanie = stan.ReadAsBoolean("STAN", "PRZETWARZANIE", false);
    const bool stemple = Pacjenci.SaveUserDataOnChanges;
    auto przywroc = [&] {
        stan.WriteAsBoolean("STAN", "PRZETWARZANIE", przetwarzanie);
        Pacjenci.SaveUserDataOnChanges = stemple;
    };
    stan.WriteAsBoolean("STAN", "PRZETWARZANIE", true);
    Pacjenci.SaveUserDataOnChanges = false;
    // Tells whether the edit is opened here. If the patient was already being edited, the change
    // joins that edit and PacjenciZapisz saves the user's pending values with it.
    const bool wlasnaEdycja = !Editing(Pacjenci);
    try {
        if (wlasnaEdycja)
            Pacjenci.Edit();
        zmiana();
        PacjenciZapisz();
    } catch (...) {
        // Undoes just an edit this method began. An edit that was open before the call stays open
        // after a failure, so the user's typing is not lost.
        if (wlasnaEdycja) {
            if (Editing(Pacjenci))
                Pacjenci.Cancel();
            Pacjenci.CancelUpdates();
        }
        przywroc();
        throw;
    }
    przywroc();
}

void TdmPacjenci::ZapiszEwus(const std::string& status, const std::string& uprRec, const std::string& odpowiedz,
                             TDateTime czas)
{
    if (!Biezacy(Pacjenci))
        return;
    // The last-check columns and the answer row are written in one transaction, so the patient
    // does not show a result that the answer list lacks.
    system_.RunTransaction([&] {
        ZapiszStanPacjentaEwus([&] {
            Pacjenci.FieldByName("TEST_CWU").SetAsString(status);
            Pacjenci.FieldByName("DATA_CWU").SetAsDateTime(czas);
            Pacjenci.FieldByName("UPR_REC").SetAsString(uprRec);
        });
        OdpowiedziEwusOtworz();
        try {
            Odpowiedzi_EWUS.Append();
            Odpowiedzi_EWUS.FieldByName("PACJENT").SetAsInteger(klucz_);
            Odpowiedzi_EWUS.FieldByName("DATA_CWU").SetAsDateTime(czas);
            Odpowiedzi_EWUS.FieldByName("TEST_CWU").SetAsString(status);
            Odpowiedzi_EWUS.FieldByName("DANE").SetAsString(odpowiedz);
            Odpowiedzi_EWUS.Post();
            Apply(Odpowiedzi_EWUS);
        } catch (...) {
            // A database rollback does not touch rows held in the dataset, so the failed row is
            // dropped here. Otherwise the next Apply would try to store it again.
            if (Editing(Odpowiedzi_EWUS))
                Odpowiedzi_EWUS.Cancel();
            Odpowiedzi_EWUS.CancelUpdates();
            throw;
        }
    });
}

void TdmPacjenci::OswiadczeniePacjenta(const std::string& rodzaj)
{
    if (!Biezacy(Pacjenci))
        return;
    if (!DialogOswiadczenia)
        FunkcjaNiedostepna("dane oświadczenia");
    // The dialog starts from the default values with today's date, and may change them before they
    // are stored.
    DaneOswiadczenia dane;
    dane.Dzien = Today();
    if (!DialogOswiadczenia(rodzaj, dane))
        return;
    OswiadczeniePacjenta(rodzaj, dane);
}

void TdmPacjenci::OswiadczeniePacjenta(const std::string& rodzaj, const DaneOswiadczenia& dane)
{
    if (!Biezacy(Pacjenci))
        return;
    if (!Oswiadczenie(rodzaj))
        throw Error("Nieznany rodzaj oświadczenia : " + rodzaj);
    // A statement is kept at midnight of its day. The count below uses the range from that
    // midnight up to the next one, exclusive, so it also finds statements stored with a time of
    // day.
    const TDateTime dzien = DateOf(dane.Dzien > 0 ? dane.Dzien : Today());
    // Any statement of that day, wherever it stands among the day's rows.
    const std::int64_t juz =
        query_
            .QuickExecSQL("SELECT COUNT(*) AS ILE FROM ODPOWIEDZI_EWUS WHERE PACJENT = ? AND DATA_CWU >= ? AND "
                          "DATA_CWU < ? AND TEST_CWU IN ('OSW', 'OSO')",
                          "ILE", {Variant(klucz_), Variant::FromDateTime(dzien), Variant::FromDateTime(dzien + 1)})
            ->AsInteger();
    query_.Close();
    if (juz > 0)
        throw Error(kJestOswiadczenie);
    // The title text holds two values: the default "1;U" is split into basis "1" and title "U",
    // and each goes to its own column.
    std::string tytul = dane.TytulUbezp;
    const std::string podstawa = CutToken(tytul, ";");
    try {
        system_.RunTransaction([&] {
            // The number is drawn first because the answer row stores it in NR_OSW, where
            // UsunOswiadczenie later uses it to find documents naming this statement.
            const std::int64_t numer = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_POBYT", "KLUCZ")->AsInteger();
            query_.Close();
            // The last-check columns move forward only.
            if (DateOf(FieldDate(Pacjenci, "DATA_CWU")) <= dzien)
                ZapiszStanPacjentaEwus([&] {
                    Pacjenci.FieldByName("TEST_CWU").SetAsString(rodzaj);
                    Pacjenci.FieldByName("DATA_CWU").SetAsDateTime(dzien);
                });
            OdpowiedziEwusOtworz();
            try {
                TQelClientDataSet& o = Odpowiedzi_EWUS;
                o.Append();
                o.FieldByName("PACJENT").SetAsInteger(klucz_);
                o.FieldByName("DATA_CWU").SetAsDateTime(dzien);
                o.FieldByName("TEST_CWU").SetAsString(rodzaj);
                o.FieldByName("NR_OSW").SetAsInteger(numer);
                o.FieldByName("DOK_UBEZP_OSW_PDST").SetAsString(podstawa);
                o.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString(tytul);
                o.FieldByName("TELEFONICZNIE").SetAsString(dane.Telefonicznie ? "T" : "N");
                o.FieldByName("DOK_UBEZP_RODZAJ_OSW").SetAsString(dane.Rodzaj);
                o.FieldByName("DOK_UBEZP_SP_ZLOZENIA").SetAsString(dane.SposobZlozenia);
                o.FieldByName("DOK_UBEZP_SP_POTW_TOZSAM").SetAsString(dane.PotwierdzenieTozsamosci);
                // The guardian's identity confirmation is written for "OSO" statements; for "OSW"
                // the column is left unset.
                if (rodzaj != "OSW")
                    o.FieldByName("DOK_UBEZP_SP_POTW_TOZSAM_OP").SetAsString(dane.PotwierdzenieTozsamosciOpiekuna);
                o.Post();
                Apply(o);
            } catch (...) {
                if (Editing(Odpowiedzi_EWUS))
                    Odpowiedzi_EWUS.Cancel();
                Odpowiedzi_EWUS.CancelUpdates();
                throw;
            }
        });
    } catch (const Error& e) {
        // The day's statement stands at midnight: one saved at the same
        // moment by another workstation meets the key.
        if (ViolatedConstraint(e) == kAnswerKey)
            throw Error(kJestOswiadczenie);
        throw;
    }
}

void TdmPacjenci::UsunOswiadczenie()
{
    // Works on the current answer row and does nothing while that row is being edited. Broker
    // answers are also left alone, since the status must be a statement's.
    if (!Biezacy(Odpowiedzi_EWUS) || Editing(Odpowiedzi_EWUS))
        return;
    const std::string status = TrimmedText(Odpowiedzi_EWUS, "TEST_CWU");
    if (!Oswiadczenie(status))
        return;
    // Day, patient and number are copied before the delete, because afterwards the dataset stands
    // on another row or none. The number is held as text, the form in which it is bound against
    // DOK_UBEZP_NUMER.
    const TDateTime dzien = DateOf(FieldDate(Odpowiedzi_EWUS, "DATA_CWU"));
    const std::int64_t pacjent = Odpowiedzi_EWUS.FieldByName("PACJENT").AsInteger();
    const std::string numer = std::to_string(Odpowiedzi_EWUS.FieldByName("NR_OSW").AsInteger());
    // A visit, a stay or an eligibility period that names the statement as
    // its insurance document keeps it.
    const struct {
        const char* tabela;
        const char* komunikat;
    } uzycia[] = {{"RUCHPRZYCHODNI", "Oświadczenie jest przypisane do wizyty w gabinecie"},
                  {"POBYTY", "Oświadczenie jest przypisane do pobytu pacjenta"},
                  {"UPRAWNIENIA", "Oświadczenie jest przypisane do okresu uprawnień pacjenta"}};
    // All three tables are checked before the transaction starts, so a refusal leaves the
    // statement and the patient untouched. The day is matched as a half-open range, which accepts
    // a document date with or without a time.
    for (const auto& u : uzycia) {
        // The table names are this module's own.
        const std::int64_t ile =
            query_
                .QuickExecSQL(std::string("SELECT COUNT(*) AS ILE FROM ") + u.tabela +
                                  " WHERE PACJENT = ? AND DOK_UBEZP_TYP_DOKUM = 'O' AND DOK_UBEZP_DATA_WYST >= ? AND "
                                  "DOK_UBEZP_DATA_WYST < ? AND DOK_UBEZP_NUMER = ?",
                              "ILE",
                              {Variant(pacjent), Variant::FromDateTime(dzien), Variant::FromDateTime(dzien + 1),
                               Variant(numer)})
                ->AsInteger();
        query_.Close();
        if (ile > 0)
            throw Error(u.komunikat);
    }
    // The patient's columns are rolled back when they show this very statement: same patient, day
    // and status. If a later check has replaced them, they stay. This too must be decided while
    // the row still exists.
    const bool cofnij = Biezacy(Pacjenci) && Pacjenci.FieldByName("KLUCZ").AsInteger() == pacjent &&
                        DateOf(FieldDate(Pacjenci, "DATA_CWU")) == dzien && TrimmedText(Pacjenci, "TEST_CWU") == status;
    system_.RunTransaction([&] {
        try {
            Odpowiedzi_EWUS.Delete();
            Apply(Odpowiedzi_EWUS);
        } catch (...) {
            Odpowiedzi_EWUS.CancelUpdates();
            throw;
        }
        if (!cofnij)
            return;
        // Runs after the delete is applied, so the newest remaining answer is found and not the
        // one just removed. When none remains, the empty variants clear both columns.
        query_.QuickExecSQL("SELECT FIRST 1 DATA_CWU, TEST_CWU FROM ODPOWIEDZI_EWUS WHERE PACJENT = ? "
                            "ORDER BY DATA_CWU DESC",
                            std::string(), {Variant(pacjent)});
        const bool jest = !query_.IsEmpty();
        const Variant data = jest ? query_.FieldByName("DATA_CWU").Value() : Variant();
        const Variant test = jest ? query_.FieldByName("TEST_CWU").Value() : Variant();
        // The values are copied out before closing, since query_ is shared by the module's methods
        // and saving the patient may use it.
        query_.Close();
        ZapiszStanPacjentaEwus([&] {
            Pacjenci.FieldByName("DATA_CWU").SetValue(data);
            Pacjenci.FieldByName("TEST_CWU").SetValue(test);
        });
    });
}

void TdmPacjenci::FiltrowanieEwus(TDateTime przyjecie, TDateTime wypis)
{
    // The dates are set before the filter is switched on because the filter handler reads them. A
    // zero admission, or a discharge before it, switches filtering off and shows all answers;
    // admission and discharge on one day is a valid range.
    ewusPrzyjecie_ = przyjecie;
    ewusWypis_ = wypis;
    Odpowiedzi_EWUS.SetFiltered(przyjecie > 0 && przyjecie <= wypis);
    if (Odpowiedzi_EWUS.Active())
        Odpowiedzi_EWUS.First();
}

void TdmPacjenci::KompletUwagPacjenta(std::string& wynik)
{
    wynik.clear();
    if (klucz_ <= 0 || !Biezacy(Pacjenci))
        return;
    std::vector<std::string> uwagi;
    // A field that the dataset lacks or that is null counts as not set, so a patient rowset opened
    // without these calculated fields gives fewer warnings instead of an error.
    auto flaga = [&](const char* name) {
        DataSetField* f = Pacjenci.FindField(name);
        return f && !f->IsNull() && f->AsBoolean();
    };
    const TDateTime dzis = CalcToday > 0 ? DateOf(CalcToday) : Today();
    // Declaration warnings concern installations with the POZ setting in [Firma]; the later ones
    // apply to everyone.
    if (Variable("Firma", "POZ")) {
        const bool lekarz = FieldDate(Pacjenci, "DeklaracjaLekarzaData") > 0;
        const bool pielegniarka = FieldDate(Pacjenci, "DeklaracjaPielegniarkiData") > 0;
        const bool polozna = FieldDate(Pacjenci, "DeklaracjaPoloznejData") > 0;
        const bool szkola = FieldDate(Pacjenci, "DeklaracjaSzkolaData") > 0;
        // No declaration at all gives one message and skips the completeness test. A school
        // declaration also skips it. Otherwise doctor and nurse are both required, so a woman with
        // those two but no midwife is reported as incomplete.
        if (!lekarz && !pielegniarka && !polozna && !szkola) {
            uwagi.push_back("BRAK DEKLARACJI");
        } else if (!szkola) {
            int lata = 0, miesiac = 0;
            const TDateTime urodzenie = FieldDate(Pacjenci, "DATAURODZENIA");
            bool niemowle = false;
            if (urodzenie > 0) {
                AgeYearsMonths(dzis, urodzenie, lata, miesiac);
                niemowle = miesiac < 3;
            }
            const bool potrzebnaPolozna = TrimmedText(Pacjenci, "PLEC") == "K" || niemowle;
            if (!lekarz || !pielegniarka || (!polozna && potrzebnaPolozna))
                uwagi.push_back("BRAK KOMPLETU DEKLARACJI");
        }
        if (flaga("SaUwagiDeklaracji"))
            uwagi.push_back("SĄ UWAGI DO DEKLARACJI");
        if (flaga("OdrzuconeDeklaracje"))
            uwagi.push_back("SĄ DEKLARACJE ODRZUCONE PRZEZ NFZ");
        if (flaga("NieaktywnyOpiekun"))
            uwagi.push_back("NIEAKTUALNY OPIEKUN(-KA)");
    }
    const TDateTime waznosc = FieldDate(Pacjenci, "UBEZPWAZNOSC");
    // An expiry date of today already counts as expired. One 14 days ahead is announced with the
    // number 14, one 15 days ahead gives no warning, and an empty date is not judged.
    if (waznosc > 0) {
        if (dzis >= waznosc)
            uwagi.push_back("MINĘŁA WAŻNOŚĆ UBEZPIECZENIA");
        else if (dzis + 14 >= waznosc)
            uwagi.push_back("UBEZPIECZENIE STRACI WAŻNOŚĆ ZA DNI " +
                            std::to_string(static_cast<long long>(std::llround(waznosc - dzis))));
    }
    if (flaga("SaPakiety"))
        uwagi.push_back("POSIADA PAKIET(-Y) MEDYCZNE");
    // Despite its name, any text in PoprawnyPesel leads to the warning of a wrong PESEL, and an
    // empty field means there is nothing to report.
    if (!TrimmedText(Pacjenci, "PoprawnyPesel").empty())
        uwagi.push_back("BŁĘDNY PESEL");
    if (!TrimmedText(Pacjenci, "UWAGI").empty())
        uwagi.push_back("SĄ UWAGI DO PACJENTA");
    // The warnings are joined in the order they were found, giving for example "BRAK DEKLARACJI,
    // SĄ UWAGI DO PACJENTA". With none found the result stays empty.
    for (const std::string& u : uwagi)
        AppendWithSeparator(wynik, ", ", u);
}

} // namespace qel
