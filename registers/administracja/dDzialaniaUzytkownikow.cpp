/*
 * Reads and cleans up the records of user activity: open sessions, the locks they hold and the
 * trail of what was done. Each database method opens its own transaction, copies the rows into
 * plain structs and commits before returning, so nothing handed out depends on an open cursor.
 * Reads use read-only transactions, and codes get their descriptions from the program's
 * parameters. Trail queries are made in two steps, SQL text with parameter names first and the
 * values bound by those names afterwards. Deletions that belong together share one transaction.
 */
#include "dDzialaniaUzytkownikow.h"

#include "QelDates.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSessions.h"
#include "QelText.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// One millisecond as a fraction of a day, the unit of TDateTime.
constexpr double kMilisekunda = 1.0 / kMSecsPerDay;

// NULL reads as 0, which the structs and filters here also use for "no key".
int Calkowita(const ResultSet& r, const char* pole)
{
    const Variant v = r.Value(pole);
    return v.IsNull() ? 0 : static_cast<int>(v.AsInteger());
}
// Trailing blanks are cut so that a padded code still matches its entry in the dictionaries.
std::string Tekst(const ResultSet& r, const char* pole)
{
    const Variant v = r.Value(pole);
    return v.IsNull() ? std::string() : TrimRight(v.AsString());
}
TDateTime Czas(const ResultSet& r, const char* pole)
{
    const Variant v = r.Value(pole);
    return v.IsNull() ? 0 : v.AsDateTime();
}
// The outer Trim removes the joining space when either name is absent, so a row whose person was
// not found by the LEFT JOIN gives an empty text.
std::string NazwiskoImie(const ResultSet& r)
{
    return Trim(Tekst(r, "NAZWISKO") + " " + Tekst(r, "IMIE"));
}

} // namespace

std::string PytanieWyczyscZasoby()
{
    return "Czyszczenie zasobów służy do usunięcia ewentualnych błędów\n\r"
           "Zaleca się, aby w czasie czyszczenia nikt nie pracował\n\r"
           "W żadnym wypadku nie należy go wykonywać w momentach takich jak\n\r"
           "zamykanie miesiąca, definiowanie planu kont, wprowadzanie\n\r"
           "czy modyfikacja innych definicji\n\r"
           "\n\r"
           "Czy wyczyścić opis zasobów systemu ?";
}

// Conditions are added only for the filters that are set. With just dzialanie and od given, the
// text has "WHERE S.TYP = :dzialanie" and "AND S.OTWARCIEBAZY >= :slad_od", and nazwyParametrow
// holds those two names.
ZapytanieSladu SqlSladu(const FiltrSladu& filtr, bool rosnaco, bool zInfo)
{
    ZapytanieSladu z;
    z.sql = "SELECT\n"
            "  O.Nazwisko, O.Imie, Z.Nazwa AS NazwaZakladu,\n"
            "  S.OSOBYKLUCZ, S.OTWARCIEBAZY, S.CZAS,\n"
            "  S.KLUCZ, S.TYP, S.KOD, S.PROGRAMUID, S.ZAKLADUKLUCZ" +
            std::string(zInfo ? ", S.INFO" : "") +
            "\n"
            "FROM\n"
            "  Slad S LEFT JOIN Osoby O ON O.Klucz = S.OsobyKlucz\n"
            "  LEFT JOIN Zaklady Z ON Z.Klucz = S.ZakladuKlucz\n";
    std::vector<std::string> warunki;
    // Adds a condition and its parameter name together, so that SladOtworz binds exactly the
    // parameters present in the text.
    auto warunek = [&](const char* tekst, const char* nazwa) {
        warunki.push_back(tekst);
        z.nazwyParametrow.push_back(nazwa);
    };
    if (!filtr.dzialanie.empty())
        warunek("S.TYP = :dzialanie", "dzialanie");
    if (!filtr.poprawnosc.empty())
        warunek("S.KOD = :poprawnosc", "poprawnosc");
    if (filtr.uzytkownik > 0)
        warunek("S.OSOBYKLUCZ = :uzytkownik", "uzytkownik");
    if (filtr.od > 0)
        warunek("S.OTWARCIEBAZY >= :slad_od", "slad_od");
    // The comparison is strict because SladOtworz binds midnight after the chosen day: for 10 May
    // at 13:00 it binds 11 May 00:00, and the whole of 10 May is included.
    if (filtr.do_ > 0)
        warunek("S.OTWARCIEBAZY < :slad_do", "slad_do");
    for (std::size_t i = 0; i < warunki.size(); ++i)
        z.sql += (i == 0 ? "WHERE " : "  AND ") + warunki[i] + "\n";
    z.sql += rosnaco ? "ORDER BY S.OtwarcieBazy, S.Czas" : "ORDER BY S.OtwarcieBazy DESC, S.Czas DESC";
    return z;
}

// A session that has no report time counts as not recent.
bool ZglaszalSieNiedawno(const Pracujacy& p, TDateTime czasSerwera)
{
    if (p.odswiezano <= 0)
        return false;
    // In whole milliseconds: a day-serial difference of exactly three
    // minutes reads a hair under them.
    const long long ms = std::llround((czasSerwera - p.odswiezano) * kMSecsPerDay);
    // Exactly 180000 ms is no longer recent, while 179999 ms is. A report stamped later than the
    // server's time gives a negative difference and counts as recent.
    return ms < kSekundyOstatniegoZgloszenia * 1000LL;
}

// The time of day is dropped before the days are taken off: 15 March 14:30 gives 14 January 00:00
// in a year that is not a leap year.
TDateTime NajpozniejszyDzienUsuniecia(TDateTime teraz) { return DateOf(teraz) - kDniChronionegoSladu; }

// Both arguments are kept as references, so the connection and the parameters must outlive this
// object.
TdmDzialaniaUzytkownikow::TdmDzialaniaUzytkownikow(Connection& db, const TQelParamList& parametry)
    : db_(db), parametry_(parametry)
{
}

// An empty code is not looked up, and a code missing from the dictionary gives an empty
// description.
std::string TdmDzialaniaUzytkownikow::Opis(const char* slownik, const std::string& kod) const
{
    return kod.empty() ? std::string() : parametry_.ReadAsString(slownik, kod, "");
}

std::vector<Pracujacy> TdmDzialaniaUzytkownikow::PracujacyOtworz()
{
    std::vector<Pracujacy> out;
    Transaction tr(db_, TransactionOptions{TransactionMode::ReadOnly});
    // LEFT JOINs keep a session in the list even when its person or unit no longer has a row.
    Statement st(tr, "SELECT P.*, O.Nazwisko, O.Imie, Z.Nazwa AS NazwaZakladu FROM Pracujacy P "
                     "LEFT JOIN Osoby O ON O.Klucz = P.OsobyKlucz LEFT JOIN Zaklady Z ON Z.Klucz = P.ZakladuKlucz "
                     "ORDER BY P.otwarcieBazy, P.IdPolaczenia");
    ResultSet r = st.Open();
    while (r.Next()) {
        Pracujacy p;
        p.osobyKlucz = Calkowita(r, "OSOBYKLUCZ");
        p.otwarcieBazy = Czas(r, "OTWARCIEBAZY");
        p.idPolaczenia = Calkowita(r, "IDPOLACZENIA");
        p.osobyNazwa = Tekst(r, "OSOBYNAZWA");
        p.komputer = Tekst(r, "KOMPUTER");
        p.programUid = Tekst(r, "PROGRAMUID");
        p.dzialanie = Tekst(r, "DZIALANIE");
        p.czas = Czas(r, "CZAS");
        p.odswiezano = Czas(r, "ODSWIEZANO");
        p.zakladuKlucz = Calkowita(r, "ZAKLADUKLUCZ");
        p.zasoby = Tekst(r, "ZASOBY");
        p.nazwiskoImie = NazwiskoImie(r);
        p.nazwaZakladu = Tekst(r, "NAZWAZAKLADU");
        p.opisDzialania = Opis("PracujacegoTyp", p.dzialanie);
        out.push_back(std::move(p));
    }
    tr.Commit();
    return out;
}

std::vector<Zasob> TdmDzialaniaUzytkownikow::ZasobyOtworz()
{
    std::vector<Zasob> out;
    Transaction tr(db_, TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT R.*, O.Nazwisko, O.Imie FROM Zasoby R LEFT JOIN Osoby O ON O.Klucz = R.Osoba "
                     "ORDER BY R.osoba, R.zasob");
    ResultSet r = st.Open();
    while (r.Next()) {
        Zasob z;
        z.zasob = Tekst(r, "ZASOB");
        z.osoba = Calkowita(r, "OSOBA");
        z.idPolaczenia = Calkowita(r, "IDPOLACZENIA");
        z.tryb = Tekst(r, "TRYB");
        z.ilosc = Calkowita(r, "ILOSC");
        z.nazwiskoImie = NazwiskoImie(r);
        out.push_back(std::move(z));
    }
    tr.Commit();
    return out;
}

std::vector<Slad> TdmDzialaniaUzytkownikow::SladOtworz(const FiltrSladu& filtr, bool rosnaco, bool zInfo)
{
    const ZapytanieSladu z = SqlSladu(filtr, rosnaco, zInfo);
    std::vector<Slad> out;
    Transaction tr(db_, TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, z.sql);
    // The names come from SqlSladu, so a filter added there also needs a branch here; without one
    // its parameter would get no value.
    for (const std::string& n : z.nazwyParametrow) {
        if (n == "dzialanie")
            st.SetParam(n, Variant(filtr.dzialanie));
        else if (n == "poprawnosc")
            st.SetParam(n, Variant(filtr.poprawnosc));
        else if (n == "uzytkownik")
            st.SetParam(n, Variant(filtr.uzytkownik));
        else if (n == "slad_od")
            st.SetParam(n, Variant::FromDateTime(DateOf(filtr.od)));
        else if (n == "slad_do")
            st.SetParam(n, Variant::FromDateTime(DateOf(filtr.do_) + 1));
    }
    ResultSet r = st.Open();
    while (r.Next()) {
        Slad s;
        s.klucz = Calkowita(r, "KLUCZ");
        s.osobyKlucz = Calkowita(r, "OSOBYKLUCZ");
        s.otwarcieBazy = Czas(r, "OTWARCIEBAZY");
        s.czas = Czas(r, "CZAS");
        s.typ = Tekst(r, "TYP");
        s.kod = Tekst(r, "KOD");
        s.programUid = Tekst(r, "PROGRAMUID");
        s.zakladuKlucz = Calkowita(r, "ZAKLADUKLUCZ");
        s.nazwiskoImie = NazwiskoImie(r);
        s.nazwaZakladu = Tekst(r, "NAZWAZAKLADU");
        s.opisTypu = Opis("SladuTyp", s.typ);
        s.opisKodu = Opis("SladuKod", s.kod);
        // INFO is in the SELECT only with zInfo, so the column may be read only then.
        if (zInfo)
            s.info = Tekst(r, "INFO");
        out.push_back(std::move(s));
    }
    tr.Commit();
    return out;
}

// The row is found again by person and times, not by its key. The times are searched as narrow
// ranges because a TDateTime is a floating-point number and may not equal the stored value
// exactly.
std::string TdmDzialaniaUzytkownikow::SladInfo(const Slad& wiersz)
{
    Transaction tr(db_, TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT OtwarcieBazy, Czas, Info FROM slad\n"
                     "WHERE\n"
                     "  OsobyKlucz = :osoba AND\n"
                     "  OtwarcieBazy BETWEEN :otwarcie1 AND :otwarcie2 AND\n"
                     "  Czas BETWEEN :czas1 AND :czas2\n"
                     "ORDER BY Czas");
    st.SetParam("osoba", Variant(wiersz.osobyKlucz));
    st.SetParam("otwarcie1", Variant::FromDateTime(wiersz.otwarcieBazy - kMilisekunda));
    st.SetParam("otwarcie2", Variant::FromDateTime(wiersz.otwarcieBazy + kMilisekunda));
    st.SetParam("czas1", Variant::FromDateTime(wiersz.czas - kMilisekunda));
    st.SetParam("czas2", Variant::FromDateTime(wiersz.czas + kMilisekunda));
    ResultSet r = st.Open();
    std::string info;
    std::string ostatni;
    bool jest = false;
    // Times come back rounded to the engine's tenth of a millisecond: a
    // detail row "not before" the row's time is within that of it or later.
    const double tolerancja = kMilisekunda / 2;
    while (r.Next()) {
        ostatni = Tekst(r, "INFO");
        // Rows come in order of CZAS, so the first hit is the earliest acceptable one. For a trail
        // row at 12:00:00.5000, a detail at .4996 is taken, while one at .4992 is within the
        // query's range but is passed over.
        if (!jest && Czas(r, "CZAS") >= wiersz.czas - tolerancja) {
            info = ostatni;
            jest = true;
        }
    }
    tr.Commit();
    return jest ? info : std::string();
}

// The list is sorted by surname and first name; the key of each pair is the value that
// FiltrSladu.uzytkownik expects.
std::vector<std::pair<int, std::string>> TdmDzialaniaUzytkownikow::Uzytkownicy()
{
    std::vector<std::pair<int, std::string>> out;
    Transaction tr(db_, TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT O.Klucz, O.Nazwisko, O.Imie\n"
                     "FROM Osoby O\n"
                     "WHERE O.CzyUzytkownik = 'T' OR O.Nazwa <> '' \n"
                     "ORDER BY O.Nazwisko, O.Imie");
    ResultSet r = st.Open();
    while (r.Next())
        out.emplace_back(Calkowita(r, "KLUCZ"), NazwiskoImie(r));
    tr.Commit();
    return out;
}

TDateTime TdmDzialaniaUzytkownikow::CzasSerwera()
{
    Transaction tr(db_, TransactionOptions{TransactionMode::ReadOnly});
    const Variant v = QueryValue(tr, "SELECT czas FROM Czas_serwera");
    tr.Commit();
    return v.AsDateTime();
}

// The deletion and the trail row recording it are committed together, so neither is kept without
// the other.
int TdmDzialaniaUzytkownikow::UsunSlad(TDateTime dzien, const Kto& kto)
{
    Transaction tr(db_);
    // The limit is counted from the server's clock, so a wrong date on the workstation cannot
    // shorten the protected period.
    const TDateTime teraz = QueryValue(tr, "SELECT czas FROM Czas_serwera").AsDateTime();
    // The earlier day wins. On 15 March of a year that is not a leap year, asking for 1 March
    // gives 14 January, while asking for 1 January stays as asked.
    const TDateTime granica = std::min(DateOf(dzien), NajpozniejszyDzienUsuniecia(teraz));
    // Rows opened on the limit day itself stay, as only earlier ones are deleted.
    const std::int64_t usuniete =
        ExecuteSql(tr, "Delete from slad where OTWARCIEBAZY < ?", {Variant::FromDateTime(granica)});
    const std::string info = kTracePurgeInfo + FormatDateTime("dd-mm-yyyy", granica) +
                             " : " + std::to_string(usuniete) + " wierszy";
    // This comes after the deletion because its text carries the number of rows removed. An
    // opening time of 0 is bound as NULL and COALESCE puts the current time in its place; a unit
    // key of 0 is stored as NULL, and the program's identifier is cut to 20 characters.
    ExecuteSql(tr,
               "INSERT INTO SLAD (KLUCZ, OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP, KOD, PROGRAMUID, ZAKLADUKLUCZ, INFO) "
               "VALUES (NULL, ?, COALESCE(?, CURRENT_TIMESTAMP), CURRENT_TIMESTAMP, 'U', 'P', ?, ?, ?)",
               {Variant(kto.osobyKlucz), kto.otwarcieBazy > 0 ? Variant::FromDateTime(kto.otwarcieBazy) : Variant(),
                Variant(LeftChars(kto.programUid, 20)), kto.zakladuKlucz > 0 ? Variant(kto.zakladuKlucz) : Variant(),
                Variant(info)});
    tr.Commit();
    return static_cast<int>(usuniete);
}

// Removes the locks of every connection, including those of users still at work.
void TdmDzialaniaUzytkownikow::UsunZasoby()
{
    Transaction tr(db_);
    ExecuteSql(tr, "Delete from Zasoby");
    tr.Commit();
}

// Locks and session go in one transaction, so a failure between the two statements cannot commit a
// session's removal without that of its locks, or the reverse.
void TdmDzialaniaUzytkownikow::UsunPracujacego(int idPolaczenia)
{
    Transaction tr(db_);
    ExecuteSql(tr, "Delete from Zasoby WHERE IdPolaczenia = ?", {Variant(idPolaczenia)});
    ExecuteSql(tr, "Delete from Pracujacy WHERE IdPolaczenia = ?", {Variant(idPolaczenia)});
    tr.Commit();
}

// The session row stays. An id of 0 is what the lists show for a NULL connection, so 0 and below
// name no session and nothing is deleted.
void TdmDzialaniaUzytkownikow::UsunZasobyPracujacego(int idPolaczenia)
{
    if (idPolaczenia <= 0)
        return;
    Transaction tr(db_);
    ExecuteSql(tr, "Delete from Zasoby WHERE IdPolaczenia = ?", {Variant(idPolaczenia)});
    tr.Commit();
}

} // namespace qel
