/*
 * Runs the group eWUŚ work: picks an installation's login, selects patients by a numbered action,
 * and stores the answers or fills insurance documents into visits and stays. The shared state is
 * Wykaz, which Wybierz empties and refills and the later steps walk row by row. For a check,
 * Status has to be in Wykaz before ZapiszOdpowiedzi runs; for a fill-in, PobierzDokumenty must
 * come before UzupelnijDokumenty, which reads the EWUS_ fields. A "?" in Blad marks a row with a
 * problem and makes PobierzDokumenty pass over it. Problems are also returned as lines of text.
 */
#include "GrupowyEwus.h"

#include "QelSecret.h"
#include "QelText.h"
#include "dUzytkownicy.h"

namespace qel {

namespace {

// Both functions below take the section name from here, so the list and the login look in the same
// place; installation 12 gives "EWUS.12".
std::string Sekcja(std::int64_t instalacja) { return "EWUS." + std::to_string(instalacja); }

} // namespace

std::vector<PozycjaInstalacji> InstalacjeZLoginemEwus(const std::vector<InstalacjaNFZ>& instalacje,
                                                      const TQelParamList& prawa, const TQelParamList& parametry)
{
    std::vector<PozycjaInstalacji> w;
    for (const InstalacjaNFZ& i : instalacje) {
        if (Trim(prawa.ReadAsString(Sekcja(i.Klucz), "USR", "")).empty())
            continue;
        const std::string oddzial = Trim(i.Oddzial);
        w.push_back({i.Klucz, oddzial + " : " + Trim(i.KodSwiadcz) + " (" +
                                  parametry.ReadAsString("OddzialyNFZ", oddzial, "") + ")"});
    }
    return w;
}

// Without an installation chosen, or without a user name stored for it, otwarcia is returned
// whole, so a user and a password are never mixed from two sources.
LoginEwus LoginGrupowyEwus(const TQelParamList& prawa, std::int64_t instalacja, const LoginEwus& otwarcia,
                           const std::function<SecretKey()>& klucz)
{
    if (instalacja <= 0)
        return otwarcia;
    const std::string sekcja = Sekcja(instalacja);
    LoginEwus w;
    w.usr = Trim(prawa.ReadAsString(sekcja, "USR", ""));
    if (w.usr.empty())
        return otwarcia;
    const std::string zapisane = prawa.ReadAsString(sekcja, "PSW", "");
    // The key is asked for only when the stored text is in the protected form and a klucz function
    // was given, so a plain entry does not call klucz.
    w.psw = RevealSecret(zapisane, kKolumnaHaselUslug, IsProtectedSecret(zapisane) && klucz ? klucz() : SecretKey{});
    return w;
}

} // namespace qel

#include "HarmonogramEwus.h"
#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "dPacjenci.h"
#include "SprawdzeniaNFZ.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "oDaneWizyty.h"

#include <map>

namespace qel {

namespace {

// Puts the statement together from shared fragments and fills p in step with it. The parameters
// are positional, so each push_back must follow the order of the question marks in the finished
// text. The fragments rely on fixed aliases: x the selected record, p the patient, u the insuring
// person, zk the unit.
std::string Zapytanie(const WarunkiGrupowegoEwus& w, std::vector<Variant>& p)
{
    p.clear();
    const Variant dzis = Variant::FromDateTime(w.Dzis), jutro = Variant::FromDateTime(w.Dzis + 1);
    // The period is a half-open range, from midnight of the first day to before the midnight after
    // the last. From the 10th to the 12th becomes >= 10th and < 13th, which takes in all hours of
    // the 12th.
    const Variant od = Variant::FromDateTime(DateOf(w.OkresOd)), doDnia = Variant::FromDateTime(DateOf(w.OkresDo) + 1);
    // ORDER BY at the end counts positions in this list (2 PESEL, 3 NAZWISKO, 8 NAZWAZAKLADU), so
    // a column added or moved here can change the sort.
    const std::string kolumny = "SELECT p.KLUCZ, p.PESEL, p.NAZWISKO, p.IMIE, p.UBEZPIECZYCIEL, p.DATAURODZENIA, "
                                "u.PESEL AS PESELUBEZP, zk.NAZWA AS NAZWAZAKLADU, zk.KLUCZ AS ZAKLADW";
    // Empty columns for the actions with no visit or stay to offer, so that each statement returns
    // the same names. The casts give the bare NULLs a type.
    const std::string bezDanychWpisu = ", CAST(NULL AS INTEGER) AS POBYTW, CAST(NULL AS INTEGER) AS WIZYTAW, "
                                       "CAST(NULL AS TIMESTAMP) AS PRZDATA, CAST(NULL AS TIMESTAMP) AS WYPDATA, 0 AS "
                                       "SAUPRAWNIENIA ";
    const std::string pacjent = " JOIN PACJENCI p ON p.KLUCZ = x.PACJENT LEFT JOIN PACJENCI u ON u.KLUCZ = "
                                "p.UBEZPIECZYCIEL ";
    // Leaves out patients who already have an answer dated today; its two question marks are
    // filled at the end, where the fragment is appended.
    const std::string bezOdpowiedzi = " AND NOT EXISTS (SELECT 1 FROM ODPOWIEDZI_EWUS o WHERE o.PACJENT = p.KLUCZ AND "
                                      "o.DATA_CWU >= ? AND o.DATA_CWU < ?)";
    const std::string platnik = " AND x.DOK_UBEZP_TYP_INSTYTUCJI IS NOT NULL AND x.DOK_UBEZP_TYP_INSTYTUCJI <> '' AND "
                                "x.DOK_UBEZP_TYP_INSTYTUCJI <> 'P'";
    // COALESCE lets a unit with no lock entered pass, and also a record whose unit was not found
    // by the left join.
    const std::string nfz = platnik + " AND COALESCE(zk.BLOKADANFZ, '') <> 'T'";
    const std::string bezDokumentu = " AND COALESCE(x.DOK_UBEZP_TYP_DOKUM, '') = ''";
    std::string sql;
    switch (w.Dzialanie) {
    case 0:
        sql = kolumny + bezDanychWpisu + "FROM ZLECENIA x" + pacjent +
              "LEFT JOIN ZAKLADY zk ON zk.KLUCZ = x.WYK_ZAKLAD WHERE x.TYP IN ('B', 'G', 'A') AND x.NA_KIEDY >= ? AND "
              "x.NA_KIEDY < ?";
        p.push_back(dzis);
        p.push_back(jutro);
        // Orders with a negative UTWORZYL pass whatever their payer. The 1 = 1 is needed because
        // the nfz fragment begins with AND.
        if (w.TylkoNFZ)
            sql += " AND (x.UTWORZYL < 0 OR (1 = 1" + nfz + "))";
        // A positive Rejestracja limits the list to orders placed by that unit, a negative one to
        // orders with a negative UTWORZYL, and 0 sets no limit.
        if (w.Rejestracja > 0) {
            sql += " AND x.ZLC_ZAKLAD = ?";
            p.emplace_back(static_cast<std::int64_t>(w.Rejestracja));
        } else if (w.Rejestracja < 0)
            sql += " AND x.UTWORZYL < 0";
        break;
    case 1:
        sql = kolumny + bezDanychWpisu + "FROM RUCHPRZYCHODNI x" + pacjent +
              "LEFT JOIN ZAKLADY zk ON zk.KLUCZ = x.ZAKLAD WHERE x.PRZ_DATA >= ? AND x.PRZ_DATA < ?";
        p.push_back(dzis);
        p.push_back(jutro);
        if (w.TylkoNFZ)
            sql += nfz;
        break;
    case 2:
        // Admitted today to the admission room or the day ward, or on a
        // ward now (discharged today or yesterday counts too); the unit is
        // the ward's, else the admitting one.
        sql = kolumny + bezDanychWpisu + "FROM POBYTY x" + pacjent +
              "LEFT JOIN RUCHODDZIALOWY r ON r.POBYT = x.KLUCZ LEFT JOIN ZAKLADY zk ON zk.KLUCZ = "
              "COALESCE(NULLIF(r.ZAKLAD, 0), x.ZGL_ZAKLAD) WHERE ((x.RODZAJ IN ('I', 'D') AND x.ZGL_DATA >= ? AND "
              "x.ZGL_DATA < ?) OR (x.RODZAJ = 'S' AND r.PRZ_DATA < ? AND (r.WYP_DATA IS NULL OR r.WYP_DATA > ?)))";
        // Four marks, four values: admission from today to before tomorrow, ward entry before
        // tomorrow, and ward exit later than the start of yesterday. With today the 10th, an exit
        // on the 9th at 8:00 still counts.
        p.push_back(dzis);
        p.push_back(jutro);
        p.push_back(jutro);
        p.push_back(Variant::FromDateTime(w.Dzis - 1));
        if (w.TylkoNFZ)
            sql += platnik;
        break;
    case 3:
        // Takes visits of the period still without a document type, so a visit filled in once is
        // not selected again.
        sql = kolumny + ", x.POBYT AS POBYTW, x.WIZYTA AS WIZYTAW, x.PRZ_DATA AS PRZDATA, CAST(NULL AS TIMESTAMP) AS "
                        "WYPDATA, 0 AS SAUPRAWNIENIA FROM RUCHPRZYCHODNI x" +
              pacjent + "LEFT JOIN ZAKLADY zk ON zk.KLUCZ = x.ZAKLAD WHERE x.PRZ_DATA >= ? AND x.PRZ_DATA < ?" +
              platnik + bezDokumentu;
        p.push_back(od);
        p.push_back(doDnia);
        break;
    case 4:
        // The unit of a finished stay is that of its last ward.
        sql = kolumny + ", x.KLUCZ AS POBYTW, 0 AS WIZYTAW, d.PRZ_DATA AS PRZDATA, d.WYP_DATA AS WYPDATA, "
                        "CASE WHEN EXISTS (SELECT 1 FROM UPRAWNIENIA g WHERE g.POBYT = x.KLUCZ) THEN 1 ELSE 0 END AS "
                        "SAUPRAWNIENIA FROM DANERUCHUSZPITALNEGO d JOIN POBYTY x ON "
                        "x.KLUCZ = d.POBYT" +
              pacjent +
              "LEFT JOIN RUCHODDZIALOWY r ON r.POBYT = x.KLUCZ AND r.WIZYTA = (SELECT MAX(r2.WIZYTA) FROM "
              "RUCHODDZIALOWY r2 WHERE r2.POBYT = x.KLUCZ) LEFT JOIN ZAKLADY zk ON zk.KLUCZ = r.ZAKLAD WHERE "
              "d.WYP_DATA >= ? AND d.WYP_DATA < ?" +
              platnik;
        p.push_back(od);
        p.push_back(doDnia);
        break;
    case 5:
        sql = kolumny + ", x.KLUCZ AS POBYTW, 0 AS WIZYTAW, x.ZGL_DATA AS PRZDATA, x.ZGL_DATA AS WYPDATA, 0 AS "
                        "SAUPRAWNIENIA FROM POBYTY x" +
              pacjent + "LEFT JOIN ZAKLADY zk ON zk.KLUCZ = x.ZGL_ZAKLAD WHERE x.RODZAJ = 'D' AND x.ZGL_DATA >= ? AND "
                        "x.ZGL_DATA < ?" +
              platnik + bezDokumentu;
        p.push_back(od);
        p.push_back(doDnia);
        break;
    case 6:
        // Patients registered with the unit up to today, with no date of death and not signed off:
        // KONIEC must be empty or at least tomorrow, so an entry ending today is out.
        sql = kolumny + bezDanychWpisu + "FROM PACJENCIPORADNI x" + pacjent +
              "LEFT JOIN ZAKLADY zk ON zk.KLUCZ = x.ZAKLAD WHERE x.ZAKLAD = ? AND x.REJESTRACJA < ? AND (x.KONIEC IS "
              "NULL OR x.KONIEC >= ?) AND p.DATAZGONU IS NULL";
        p.emplace_back(static_cast<std::int64_t>(w.Dozodor));
        p.push_back(jutro);
        p.push_back(jutro);
        break;
    default:
        throw Error("Brak działania " + std::to_string(w.Dzialanie));
    }
    // Appended after the switch, so its value also comes after those of the branch; the same order
    // holds for the fragment below.
    if (w.Instalacja > 0 && (w.Dzialanie == 0 || w.Dzialanie == 1)) {
        sql += " AND zk.INSTALACJA_NFZ = ?";
        p.emplace_back(static_cast<std::int64_t>(w.Instalacja));
    }
    if (DzialanieSprawdzenia(w.Dzialanie)) {
        sql += bezOdpowiedzi;
        p.push_back(dzis);
        p.push_back(jutro);
    }
    sql += " ORDER BY 3, 2";
    // For a check the unit name sorts last, so the units Wybierz joins into one text come in name
    // order; a fill-in sorts by date and then by the stay and visit keys.
    sql += DzialanieSprawdzenia(w.Dzialanie) ? ", 8" : ", PRZDATA, POBYTW, WIZYTAW";
    return sql;
}

} // namespace

// Builds the in-memory list. Lengths given here are the limits to which the writers cut their
// texts with LeftChars (Jednostki 120, OpisStatusu 70, EWUS_numer 30), so the two have to be
// changed together.
TdmGrupowyEwus::TdmGrupowyEwus(TdmSystem& system) : system_(system)
{
    Wykaz.AddField("Pacjent", TFieldType::ftInteger);
    Wykaz.AddField("PESEL", TFieldType::ftString, 11);
    Wykaz.AddField("NazwImieBaza", TFieldType::ftString, 80);
    Wykaz.AddField("Status", TFieldType::ftString, 2);
    Wykaz.AddField("NazwImieEWUS", TFieldType::ftString, 80);
    Wykaz.AddField("Blad", TFieldType::ftString, 1);
    Wykaz.AddField("OpisStatusu", TFieldType::ftString, 70);
    Wykaz.AddField("Dane", TFieldType::ftMemo);
    Wykaz.AddField("Jednostki", TFieldType::ftString, 120);
    Wykaz.AddField("ozn_rec", TFieldType::ftString, 5);
    Wykaz.AddField("Pobyt", TFieldType::ftInteger);
    Wykaz.AddField("Zaklad", TFieldType::ftInteger);
    Wykaz.AddField("Wizyta", TFieldType::ftInteger);
    Wykaz.AddField("Prz_data", TFieldType::ftDateTime);
    Wykaz.AddField("Wyp_data", TFieldType::ftDateTime);
    Wykaz.AddField("EWUS_wartosc", TFieldType::ftString, 5);
    Wykaz.AddField("EWUS_numer", TFieldType::ftString, 30);
    Wykaz.AddField("EWUS_data_wyst", TFieldType::ftDateTime);
    Wykaz.AddField("EWUS_tytul_ubezp", TFieldType::ftString, 3);
    Wykaz.AddField("EWUS_osw_pdst", TFieldType::ftString, 1);
    Wykaz.AddField("SaUprawnienia", TFieldType::ftBoolean);
    Wykaz.AddField("Uwagi", TFieldType::ftString, 50);
    Wykaz.CreateDataSet();
}

// Returns the notes on patients without a PESEL; the rows themselves are left in Wykaz. The result
// is first gathered in wiersze, because a check merges several query rows into one patient and the
// unit text is complete only after the last of them.
std::vector<std::string> TdmGrupowyEwus::Wybierz(const WarunkiGrupowegoEwus& w)
{
    Wykaz.EmptyDataSet();
    std::vector<Variant> parametry;
    const std::string sql = Zapytanie(w, parametry);
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    q.QuickExecSQL(sql, {}, parametry);
    const bool sprawdzenie = DzialanieSprawdzenia(w.Dzialanie);
    auto data = [&q](const char* pole) { return q.FieldByName(pole).IsNull() ? 0 : q.FieldByName(pole).AsDateTime(); };
    struct Wiersz {
        std::int64_t pacjent = 0, pobyt = 0, wizyta = 0, zaklad = 0;
        std::string pesel, nazwy, jednostki;
        TDateTime przyjecie = 0, wypis = 0;
        bool saUprawnienia = false;
    };
    std::vector<Wiersz> wiersze;
    // A check lists a patient once; a fill-in lists every visit or stay.
    std::map<std::int64_t, std::size_t> gdzie;
    for (q.First(); !q.Eof(); q.Next()) {
        const std::int64_t pacjent = q.FieldByName("KLUCZ").AsInteger();
        // For a fill-in the key is the next row number, which is not in the map yet, so each query
        // row starts a new entry. For a check the key is the patient, and a repeated one leads to
        // the index of the existing entry.
        auto [it, nowy] = gdzie.emplace(sprawdzenie ? pacjent : static_cast<std::int64_t>(wiersze.size()),
                                        wiersze.size());
        if (nowy) {
            Wiersz r;
            r.pacjent = pacjent;
            r.pesel = PeselDoWeryfikacji(TrimmedText(q, "PESEL"), q.FieldByName("UBEZPIECZYCIEL").AsInteger(),
                                         data("DATAURODZENIA"), w.Dzis, TrimmedText(q, "PESELUBEZP"));
            r.nazwy = TranslateDOS852(TrimmedText(q, "NAZWISKO") + " " + TrimmedText(q, "IMIE"), false);
            if (sprawdzenie) {
                // A check has no visit of its own, so the day of the check stands as the date, and
                // the stay, visit and unit are not filled.
                r.przyjecie = w.Dzis;
            } else {
                r.pobyt = q.FieldByName("POBYTW").AsInteger();
                r.wizyta = q.FieldByName("WIZYTAW").AsInteger();
                r.zaklad = q.FieldByName("ZAKLADW").AsInteger();
                r.przyjecie = DateOf(data("PRZDATA"));
                r.wypis = w.Dzialanie == 3 ? 0 : DateOf(data("WYPDATA"));
                r.saUprawnienia = q.FieldByName("SAUPRAWNIENIA").AsInteger() != 0;
            }
            wiersze.push_back(r);
        }
        // Taken after push_back, which may move the vector's contents and would leave an earlier
        // reference dangling.
        Wiersz& r = wiersze[it->second];
        const std::string jednostka = TranslateDOS852(TrimmedText(q, "NAZWAZAKLADU"), false);
        // The separators on both sides make whole names compare: "Chirurgia" is not found in
        // "Chirurgia II" and is added, while a second "Chirurgia" is not.
        if (!jednostka.empty() && (", " + r.jednostki + ", ").find(", " + jednostka + ", ") == std::string::npos)
            r.jednostki += (r.jednostki.empty() ? "" : ", ") + jednostka;
    }
    q.Close();
    std::vector<std::string> uwagi;
    for (const Wiersz& r : wiersze) {
        Wykaz.Append();
        Wykaz.FieldByName("Pacjent").SetAsInteger(r.pacjent);
        Wykaz.FieldByName("PESEL").SetAsString(r.pesel);
        Wykaz.FieldByName("NazwImieBaza").SetAsString(r.nazwy);
        Wykaz.FieldByName("Jednostki").SetAsString(LeftChars(r.jednostki, 120));
        Wykaz.FieldByName("Prz_data").SetAsDateTime(r.przyjecie);
        if (!sprawdzenie) {
            Wykaz.FieldByName("Pobyt").SetAsInteger(r.pobyt);
            Wykaz.FieldByName("Wizyta").SetAsInteger(r.wizyta);
            Wykaz.FieldByName("Zaklad").SetAsInteger(r.zaklad);
            if (r.wypis > 0)
                Wykaz.FieldByName("Wyp_data").SetAsDateTime(r.wypis);
            Wykaz.FieldByName("SaUprawnienia").SetAsBoolean(r.saUprawnienia);
        }
        // The row stays in the list but marked; PobierzDokumenty passes over it by Blad and
        // ZapiszOdpowiedzi by the empty PESEL.
        if (r.pesel.empty()) {
            Wykaz.FieldByName("Blad").SetAsString("?");
            Wykaz.FieldByName("OpisStatusu").SetAsString("Brak Pesel");
            uwagi.push_back("- " + r.nazwy + " --> brak Pesel (" + r.jednostki + ")");
        }
        Wykaz.Post();
    }
    if (Wykaz.IsEmpty())
        throw Error("Brak danych");
    return uwagi;
}

// Reads the Status set in Wykaz beforehand. "11" is stored without a note, another status is
// stored with one, and an empty status is only noted because there is no answer to save.
std::vector<std::string> TdmGrupowyEwus::ZapiszOdpowiedzi(TdmPacjenci& pacjenci, TDateTime teraz)
{
    std::vector<std::string> uwagi;
    for (Wykaz.First(); !Wykaz.Eof(); Wykaz.Next()) {
        if (TrimmedText(Wykaz, "PESEL").empty())
            continue;
        const std::string status = TrimmedText(Wykaz, "Status");
        if (status != "11")
            uwagi.push_back("- " + TrimmedText(Wykaz, "PESEL") + " " + TrimmedText(Wykaz, "NazwImieBaza") + " --> " +
                            TrimmedText(Wykaz, "OpisStatusu") + " (" + TrimmedText(Wykaz, "Jednostki") + ")");
        if (status.empty())
            continue;
        // ZapiszEwus receives no patient, so the key has to be set first for each row.
        pacjenci.SetKluczPacjenta(Wykaz.FieldByName("Pacjent").AsInteger());
        pacjenci.ZapiszEwus(status, TrimmedText(Wykaz, "ozn_rec"), Wykaz.FieldByName("Dane").AsString(), teraz);
    }
    return uwagi;
}

namespace {

// The values that entitle to a document: PobierzDokumenty marks rows with others, and
// UzupelnijDokumenty passes over them.
bool DajeUprawnienie(const std::string& wartosc) { return wartosc == "11" || wartosc == "OSW" || wartosc == "OSO"; }

// "- name --> text (day : units)", or the missing-answer form.
std::string UwagaUzupelnienia(TQelClientDataSet& w, const std::string* tekst)
{
    const TDateTime data = w.FieldByName("Prz_data").IsNull() ? 0 : w.FieldByName("Prz_data").AsDateTime();
    return "- " + TrimmedText(w, "NazwImieBaza") +
           (tekst ? " --> " + *tekst : std::string(" --> brak weryfikacji e-WUŚ / oświadczenia")) + " (" +
           (data > 0 ? FormatDateTime("yyyy-mm-dd", data) : std::string()) + " : " + TrimmedText(w, "Jednostki") + ")";
}

void Oznacz(TQelClientDataSet& w, const std::string& opis)
{
    w.FieldByName("Blad").SetAsString("?");
    w.FieldByName("OpisStatusu").SetAsString(LeftChars(opis, 70));
}

} // namespace

std::vector<std::string> TdmGrupowyEwus::PobierzDokumenty(TobjDaneWizyty& obj)
{
    std::vector<std::string> uwagi;
    for (Wykaz.First(); !Wykaz.Eof(); Wykaz.Next()) {
        if (!TrimmedText(Wykaz, "Blad").empty())
            continue;
        Wykaz.Edit();
        // A successful call leaves its result in obj, so the Ewus_ values are copied into the row
        // before the next patient is asked for.
        if (obj.Pobierz_EWUS(Wykaz.FieldByName("Pacjent").AsInteger(), Wykaz.FieldByName("Prz_data").AsDateTime())) {
            const std::string wartosc = Trim(obj.Ewus_wartosc());
            Wykaz.FieldByName("EWUS_wartosc").SetAsString(wartosc);
            Wykaz.FieldByName("EWUS_numer").SetAsString(LeftChars(obj.Ewus_numer(), 30));
            if (obj.Ewus_data_wyst() > 0)
                Wykaz.FieldByName("EWUS_data_wyst").SetAsDateTime(obj.Ewus_data_wyst());
            Wykaz.FieldByName("EWUS_tytul_ubezp").SetAsString(LeftChars(Trim(obj.Ewus_tytul_ubezp()), 3));
            Wykaz.FieldByName("EWUS_osw_pdst").SetAsString(LeftChars(Trim(obj.Ewus_osw_podst()), 1));
            const std::string opis = OpisStatusuEWUS(wartosc, obj.Ewus_numer());
            Wykaz.FieldByName("OpisStatusu").SetAsString(LeftChars(opis, 70));
            if (!DajeUprawnienie(wartosc)) {
                uwagi.push_back(UwagaUzupelnienia(Wykaz, &opis));
                Wykaz.FieldByName("Blad").SetAsString("?");
            }
        } else {
            uwagi.push_back(UwagaUzupelnienia(Wykaz, nullptr));
            Oznacz(Wykaz, "Brak weryfikacji e-WUŚ / oswiadczenia");
        }
        Wykaz.Post();
    }
    return uwagi;
}

// Writes the fetched documents back, to RUCHPRZYCHODNI for action 3 and to POBYTY for any other.
// Rows with no entitling value, including those where none was fetched, leave their record as it
// was.
void TdmGrupowyEwus::UzupelnijDokumenty(TobjDaneWizyty& obj, int dzialanie, TDateTime teraz)
{
    SprawdzeniaNFZ podstawowe;
    SprawdzeniaNFZ& nfz = obj.KontekstProgramu().Nfz ? *obj.KontekstProgramu().Nfz : podstawowe;
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    for (Wykaz.First(); !Wykaz.Eof(); Wykaz.Next()) {
        const std::string wartosc = TrimmedText(Wykaz, "EWUS_wartosc");
        if (!DajeUprawnienie(wartosc))
            continue;
        const std::int64_t pacjent = Wykaz.FieldByName("Pacjent").AsInteger();
        const std::int64_t pobyt = Wykaz.FieldByName("Pobyt").AsInteger();
        const std::int64_t wizyta = Wykaz.FieldByName("Wizyta").AsInteger();
        // The document covers a single day: the same value goes into both DOK_UBEZP_POCZATEK and
        // DOK_UBEZP_KONIEC.
        const Variant dzien = Variant::FromDateTime(DateOf(Wykaz.FieldByName("Prz_data").AsDateTime()));
        // "11" is an eWUŚ answer; a statement keeps its kind, title and basis.
        std::string set = "DOK_UBEZP_TYP_DOKUM = ?, DOK_UBEZP_TYTUL_UBEZP = ?";
        // Values follow the question marks of set, so a column and its value must be added at the
        // same place in both; the record keys come last, for the WHERE.
        std::vector<Variant> p;
        if (wartosc == "11") {
            p = {Variant(std::string("W")), Variant(std::string("EL"))};
        } else {
            set += ", DOK_UBEZP_OSW_TYP = ?, DOK_UBEZP_OSW_PDST = ?";
            p = {Variant(std::string("O")), Variant(TrimmedText(Wykaz, "EWUS_tytul_ubezp")),
                 Variant(std::string(wartosc == "OSW" ? "P" : "O")), Variant(TrimmedText(Wykaz, "EWUS_osw_pdst"))};
        }
        set += ", DOK_UBEZP_NUMER = ?, DOK_UBEZP_DATA_WYST = ?, DOK_UBEZP_POCZATEK = ?, DOK_UBEZP_KONIEC = ?";
        p.emplace_back(TrimmedText(Wykaz, "EWUS_numer"));
        p.push_back(Wykaz.FieldByName("EWUS_data_wyst").IsNull()
                        ? Variant()
                        : Variant::FromDateTime(Wykaz.FieldByName("EWUS_data_wyst").AsDateTime()));
        p.push_back(dzien);
        p.push_back(dzien);
        if (dzialanie == 3) {
            p.emplace_back(pobyt);
            p.emplace_back(wizyta);
            q.QuickExecSQL("UPDATE RUCHPRZYCHODNI SET " + set + " WHERE POBYT = ? AND WIZYTA = ?", {}, p);
            // The visit's NFZ check codes of what it now holds.
            TQelFields pola, polaPacjenta;
            TQelClientDataSet rp, pac;
            rp.SetProvider(&system_.GeneralProvider());
            pac.SetProvider(&system_.GeneralProvider());
            // Read again after the update so that the test sees the new document fields; both
            // records are copied out before the data sets close.
            rp.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?", {},
                            {Variant(pobyt), Variant(wizyta)});
            pac.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = ?", {}, {Variant(pacjent)});
            rp.CopyCurrentRecord(pola);
            pac.CopyCurrentRecord(polaPacjenta);
            rp.Close();
            pac.Close();
            // The codes are stored with a check time five seconds after teraz (5 / 86400 of a
            // day).
            q.QuickExecSQL("UPDATE RUCHPRZYCHODNI SET BLEDY_NFZ = ?, SPRAWDZONO_NFZ = ? WHERE POBYT = ? AND WIZYTA = ?",
                           {},
                           {Variant(nfz.TestNFZWizyty(polaPacjenta, pola)),
                            Variant::FromDateTime(teraz + 5.0 / 86400.0), Variant(pobyt), Variant(wizyta)});
        } else {
            p.emplace_back(pobyt);
            q.QuickExecSQL("UPDATE POBYTY SET " + set + " WHERE KLUCZ = ?", {}, p);
        }
        obj.ZapiszZmianyDlaNFZ(pacjent, pobyt, dzialanie == 3 ? wizyta : 0);
    }
}

// Two separate steps for each stay: entitlements for the stay itself, then those made from its
// services. A stay that already has entitlements skips the first but still goes through the
// second.
std::vector<std::string> TdmGrupowyEwus::UzupelnijPobyty(TobjDaneWizyty& obj, TdmSwiadczeniaPacjenta& swiadczenia)
{
    static const std::string kPrzedPrzyjeciem = "brak dla świadczeń sprzed przyjęcia do szpitala";
    std::vector<std::string> uwagi;
    for (Wykaz.First(); !Wykaz.Eof(); Wykaz.Next()) {
        const std::int64_t pacjent = Wykaz.FieldByName("Pacjent").AsInteger();
        const std::int64_t pobyt = Wykaz.FieldByName("Pobyt").AsInteger();
        const TDateTime przyjecie = Wykaz.FieldByName("Prz_data").AsDateTime();
        // Edit stands before the try and Post after it, so a row that failed is posted too, with
        // its error text.
        Wykaz.Edit();
        try {
            std::string opis;
            bool zmiana = false;
            if (Wykaz.FieldByName("SaUprawnienia").AsBoolean()) {
                opis = "Są już uprawnienia";
            } else if (obj.UtworzUprawnieniaPobytu(pobyt, 0, przyjecie, Wykaz.FieldByName("Wyp_data").AsDateTime(),
                                                   swiadczenia, nullptr, false)) {
                opis = "Uprawnienia wygenerowano";
                zmiana = true;
            } else {
                opis = "Błąd generowania uprawnień";
            }
            // A failure here adds to the description instead of replacing it: a stay entitled
            // before reads "Są już uprawnienia, brak dla świadczeń sprzed przyjęcia do szpitala"
            // and is marked.
            if (obj.UtworzUprawnieniaZeSwiadczen(pacjent, pobyt, 0, przyjecie, swiadczenia)) {
                zmiana = true;
            } else {
                opis += ", " + kPrzedPrzyjeciem;
                uwagi.push_back(UwagaUzupelnienia(Wykaz, &kPrzedPrzyjeciem));
                Wykaz.FieldByName("Blad").SetAsString("?");
            }
            Wykaz.FieldByName("OpisStatusu").SetAsString(LeftChars(opis, 70));
            if (zmiana)
                obj.ZapiszZmianyDlaNFZ(pacjent, pobyt, 0);
        } catch (const std::exception& e) {
            // One stay's failure marks its row; the next one follows.
            const std::string blad = e.what();
            uwagi.push_back(UwagaUzupelnienia(Wykaz, &blad));
            Oznacz(Wykaz, blad);
        }
        Wykaz.Post();
    }
    return uwagi;
}

std::vector<InstalacjaNFZ> TdmGrupowyEwus::InstalacjeNFZ()
{
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    q.QuickExecSQL("SELECT KLUCZ, ODDZIAL, KOD_SWIADCZ FROM INSTALACJE_NFZ ORDER BY ODDZIAL, KOD_SWIADCZ", {}, {});
    std::vector<InstalacjaNFZ> w;
    for (q.First(); !q.Eof(); q.Next())
        w.push_back({q.FieldByName("KLUCZ").AsInteger(), TrimmedText(q, "ODDZIAL"), TrimmedText(q, "KOD_SWIADCZ")});
    return w;
}

std::string TdmGrupowyEwus::PrawaOsoby(std::int64_t osoba)
{
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    DataSetField* f = q.QuickExecSQL("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", "PRAWA", {Variant(osoba)});
    return f && !f->IsNull() ? f->AsString() : std::string();
}

std::pair<TDateTime, TDateTime> OkresGrupowegoEwus(TDateTime dzis)
{
    int r = 0, m = 0, d = 0;
    DecodeDate(dzis, r, m, d);
    TDateTime od = EncodeDate(r, m, 1);
    // On the first of the month the current month has no finished day, so the previous one is
    // taken whole: 1 January gives 1 to 31 December of the year before. On the 15th the period is
    // the 1st to the 14th.
    if (d == 1)
        od = m == 1 ? EncodeDate(r - 1, 12, 1) : EncodeDate(r, m - 1, 1);
    return {od, DateOf(dzis) - 1};
}

namespace {

constexpr const char* kSekcjaGrupowyEwus = "GrupowyEwus";

} // namespace

std::vector<std::pair<std::int64_t, std::string>> TdmGrupowyEwus::ZakladyGrupy(const std::string& grupa)
{
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    // Only 'N' hides a unit; a NULL in AKTYWNY counts as active. KLUCZ settles the order of equal
    // names.
    q.QuickExecSQL("SELECT KLUCZ, NAZWA FROM ZAKLADY WHERE GRUPA = ? AND COALESCE(AKTYWNY, 'T') <> 'N' ORDER BY NAZWA, "
                   "KLUCZ",
                   {}, {Variant(grupa)});
    std::vector<std::pair<std::int64_t, std::string>> w;
    for (q.First(); !q.Eof(); q.Next())
        w.emplace_back(q.FieldByName("KLUCZ").AsInteger(), TrimmedText(q, "NAZWA"));
    return w;
}

bool TdmGrupowyEwus::TylkoNFZ(std::int64_t zaklad)
{
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    DataSetField* f = q.QuickExecSQL("SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", "DANE", {Variant(zaklad)});
    const TQelParamList dane(f ? f->AsString() : std::string());
    // Anything but "T" reads as off, including a unit where the setting was never saved.
    return dane.ReadAsString(kSekcjaGrupowyEwus, "TylkoNFZ", "") == "T";
}

void TdmGrupowyEwus::ZapiszTylkoNFZ(std::int64_t zaklad, bool tylkoNFZ)
{
    // DANE is one text with sections, so it is read, changed in one entry and written back whole.
    // The transaction keeps the read and the write together.
    system_.RunTransaction([&] {
        TQelClientDataSet q;
        q.SetProvider(&system_.GeneralProvider());
        DataSetField* f = q.QuickExecSQL("SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", "DANE", {Variant(zaklad)});
        TQelParamList dane(f ? f->AsString() : std::string());
        dane.WriteAsString(kSekcjaGrupowyEwus, "TylkoNFZ", tylkoNFZ ? "T" : "N");
        q.QuickExecSQL("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?", {},
                       {Variant(dane.GetParamText()), Variant(zaklad)});
    });
}

} // namespace qel
