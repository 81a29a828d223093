#include "UpdaterDemo.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSqlScript.h"
#include "UpdaterCore.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

ConnectionOptions Embedded(const fs::path& file) {
    ConnectionOptions options;
    options.database = file.string();
    return options;
}

void WriteDemoIni(const fs::path& folder) {
    TQelParamList ini;
    ini.WriteAsString(kDemoProfile, "SERVER NAME", (folder / kDemoMainFile).string());
    // The login window opens with the administrator and this profile preset;
    // the password is never kept here.
    ini.WriteAsString("OSOBA", "UZYTKOWNIK", kDemoAdminLogin);
    ini.WriteAsString("OSOBA", "BAZA", kDemoProfile);
    const std::string path = (folder / "system.ini").string();
    if (!ini.WriteToFile(path)) throw Error("Nie można zapisać pliku " + path);
}

int NewKey(Transaction& tr, const std::string& procedure) {
    return static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM " + procedure).AsInteger());
}

// A doctor's office (group P, the units of the doctor's program); its key.
int AddUnit(Transaction& tr, const std::string& name, const std::string& symbol) {
    const int key = NewKey(tr, "DAJ_ZAKLAD");
    ExecuteSql(tr,
               "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, ?, 'P', 'T', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(name), Variant(symbol)});
    return key;
}

// The administrator's full right to the unit's visits (the people register
// included): the unit shows in the doctor's program and its data may be
// edited.
void GrantUnit(Transaction& tr, int person, int unit) {
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', ?, 'DOZODORY', 'WIZYTY', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person), Variant(unit)});
}

// The administrator's full right to the registers of persons, firms and
// units ("Kartoteki").
void GrantRegisters(Transaction& tr, int person) {
    for (const char* right : {"OSOBY", "FIRMY", "ZAKLADY"})
        ExecuteSql(tr,
                   "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
                   "UTWORZONO) VALUES (?, 'O', 'F', 0, 'KARTOTEKI', ?, 'NEW', 1, CURRENT_TIMESTAMP)",
                   {Variant(person), Variant(right)});
    // The patient register of the programs' patient form.
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', 0, 'MEDYCYNA', 'PACJENCI', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person)});
}

int AddPerson(Transaction& tr, const std::string& surname, const std::string& firstName, const std::string& login,
              const std::string& group, bool user, const std::string& verifier) {
    const int key = NewKey(tr, "DAJ_OSOBE");
    ExecuteSql(tr,
               "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA, AKTYWNA, CZYUZYTKOWNIK, HASLO, "
               "OSTATNIAZMHASLA, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, ?, ?, ?, 'T', ?, ?, CURRENT_TIMESTAMP, 1, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(surname), Variant(firstName), Variant(login),
                group.empty() ? Variant() : Variant(group), Variant(user ? "T" : "N"),
                verifier.empty() ? Variant() : Variant(verifier)});
    return key;
}

// A few procedures (two of them the family office's own) and ICD-10 codes,
// so that the dictionaries' look-ups have something to show.
void AddDictionaries(Transaction& tr, int unit) {
    struct Procedure {
        const char* typ;
        const char* name;
        const char* symbol;
        const char* code;
        const char* price;
        bool own;
    };
    const Procedure procedures[] = {
        {"B", "Badanie lekarskie", "BL", "89.00", "80", true},
        {"L", "Morfologia krwi z rozmazem", "MORF", "C55.K01", "18.5", false},
        {"G", "Elektrokardiografia (EKG)", "EKG", "89.52", "35", true},
        {"E", "Szczepienie przeciw grypie", "SZG", "99.52", "60", false},
        {"Z", "Iniekcja domięśniowa", "INJ", "99.29", "15", false},
    };
    for (const Procedure& p : procedures) {
        const int key = NewKey(tr, "DAJ_PROCEDURE");
        ExecuteSql(tr,
                   "INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, SYMBOL, MKPM, CENA, NFZ, WERSJA, AKTYWNA, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, ?, ?, CAST(? AS NUMERIC(18,4)), 'T', 1, 'T', 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(p.typ)), Variant(std::string(p.name)),
                    Variant(std::string(p.symbol)), Variant(std::string(p.code)), Variant(std::string(p.price))});
        if (p.own)
            ExecuteSql(tr, "INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, UTWORZYL, UTWORZONO) "
                           "VALUES (?, ?, 1, CURRENT_TIMESTAMP)",
                       {Variant(unit), Variant(key)});
    }
    const char* const codes[][5] = {
        {"I", "A00-A09", "A00", "", "Cholera"},
        {"I", "A00-A09", "A00", "0", "Cholera wywołana przez Vibrio cholerae 01, biotyp cholerae"},
        {"I", "A00-A09", "A01", "", "Dur brzuszny i dury rzekome"},
        {"I", "A00-A09", "A01", "0", "Dur brzuszny"},
        {"IV", "E10-E14", "E11", "", "Cukrzyca insulinoniezależna"},
        {"IV", "E10-E14", "E11", "9", "Cukrzyca insulinoniezależna bez powikłań"},
        {"IX", "I10-I15", "I10", "", "Samoistne (pierwotne) nadciśnienie"},
        {"X", "J00-J06", "J00", "", "Ostre zapalenie nosa i gardła [przeziębienie]"},
        {"X", "J00-J06", "J01", "", "Ostre zapalenie zatok"},
        {"X", "J00-J06", "J01", "0", "Ostre zapalenie zatok szczękowych"},
    };
    for (const auto& c : codes)
        ExecuteSql(tr, "INSERT INTO ICD_10 (ROZDZIAL, GRUPA, PODGRUPA, KOD, KOD4, ETYKIETA) VALUES (?, ?, '', ?, ?, ?)",
                   {Variant(std::string(c[0])), Variant(std::string(c[1])), Variant(std::string(c[2])),
                    Variant(std::string(c[3])), Variant(std::string(c[4]))});
}

// One examination form set of two forms, so the office shows real pages:
// every kind of control and a scored concept summed into another.
void AddDemoFormSet(Transaction& tr) {
    struct Concept {
        int key;
        const char* ident;
        const char* name;
        const char* type;
        const char* format;
        const char* range;
        const char* sumTo;
        const char* points;
    };
    const Concept concepts[] = {
        {1, "WAGA", "Waga", "N", "0.0", nullptr, nullptr, nullptr},
        {2, "DATABAD", "Data badania", "D", "yyyy-mm-dd", nullptr, nullptr, nullptr},
        {3, "STAN", "Stan ogólny", "W", nullptr, "1=dobry\r\n2=średni\r\n3=ciężki", nullptr, nullptr},
        {4, "PALI", "Pali tytoń", "B", nullptr, nullptr, nullptr, nullptr},
        {5, "WYWIAD", "Wywiad", "V", nullptr, nullptr, nullptr, nullptr},
        {6, "BOL", "Ból", "W", nullptr, "0=brak\r\n1=słaby\r\n3=silny", "SKALA", "0=0\r\n1=1\r\n3=3"},
        {7, "DUSZNOSC", "Duszność", "W", nullptr, "0=brak\r\n2=wysiłkowa\r\n4=spoczynkowa", "SKALA",
         "0=0\r\n2=2\r\n4=4"},
        {8, "SKALA", "Suma punktów", "I", nullptr, nullptr, nullptr, nullptr},
    };
    auto text = [](const char* v) { return v ? Variant(std::string(v)) : Variant(); };
    for (const Concept& c : concepts)
        ExecuteSql(tr,
                   "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, FORMAT, JM, ZAKRES, SUMOWAC_DO, PUNKTY, "
                   "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(c.key), text(c.ident), text(c.name), text(c.type), text(c.format),
                    text(c.key == 1 ? "kg" : nullptr), text(c.range), text(c.sumTo), text(c.points)});
    const std::string general =
        "[EtykietaWaga]\r\nTypPola=TTEXT\r\nCaption=Waga (kg)\r\nLeft=10\r\nTop=14\r\nWidth=90\r\nHeight=20\r\n"
        "[Waga]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=1\r\nLeft=110\r\nTop=10\r\nWidth=80\r\nHeight=24\r\n"
        "[EtykietaData]\r\nTypPola=TTEXT\r\nCaption=Data badania\r\nLeft=10\r\nTop=44\r\nWidth=90\r\nHeight=20\r\n"
        "[Data]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=2\r\nLeft=110\r\nTop=40\r\nWidth=120\r\nHeight=24\r\n"
        "[EtykietaStan]\r\nTypPola=TTEXT\r\nCaption=Stan ogólny\r\nLeft=10\r\nTop=74\r\nWidth=90\r\nHeight=20\r\n"
        "[Stan]\r\nTypPola=TDBMWYBOR\r\nKluczPojecia=3\r\nLeft=110\r\nTop=70\r\nWidth=160\r\nHeight=24\r\n"
        "[Pali]\r\nTypPola=TDBMWSKAZNIK\r\nKluczPojecia=4\r\nCaption=Pali tytoń\r\nAlignment=1\r\nLeft=10\r\n"
        "Top=104\r\nWidth=160\r\nHeight=22\r\n"
        "[Wywiad]\r\nTypPola=TDBMNOTES\r\nKluczPojecia=5\r\nLeft=10\r\nTop=134\r\nWidth=400\r\nHeight=120\r\n";
    const std::string scale =
        "[Bol]\r\nTypPola=TDBMPRZELACZNIK\r\nKluczPojecia=6\r\nCaption=Ból\r\nColumns=3\r\nLeft=10\r\nTop=10\r\n"
        "Width=360\r\nHeight=60\r\n"
        "[Dusznosc]\r\nTypPola=TDBMPRZELACZNIK\r\nKluczPojecia=7\r\nCaption=Duszność\r\nColumns=3\r\nLeft=10\r\n"
        "Top=80\r\nWidth=360\r\nHeight=60\r\n"
        "[EtykietaSuma]\r\nTypPola=TTEXT\r\nCaption=Suma punktów\r\nLeft=10\r\nTop=154\r\nWidth=100\r\nHeight=20\r\n"
        "[Suma]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=8\r\nLeft=120\r\nTop=150\r\nWidth=60\r\nHeight=24\r\n";
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (1, 'OGOLNE', 'Badanie ogólne', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(general)});
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (2, 'SKALA', 'Skala objawów', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(scale)});
    for (auto [form, pojecie] : {std::pair{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}})
        ExecuteSql(tr, "INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)", {Variant(form), Variant(pojecie)});
    for (int form : {1, 2})
        ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('BADANIE', ?)", {Variant(form)});
}

// A laboratory with its workshop, the blood count and glucose with their
// result forms, and a patient's results of both on two days, so the
// laboratory printouts show real tables.
void AddDemoLaboratory(Transaction& tr) {
    const int lab = NewKey(tr, "DAJ_ZAKLAD");
    ExecuteSql(tr,
               "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, UTWORZONO) "
               "VALUES (?, 'Laboratorium analityczne', 'LAB', 'L', 'T', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(lab)});
    const int workshop = NewKey(tr, "DAJ_ZAKLAD");
    ExecuteSql(tr,
               "INSERT INTO ZAKLADY (KLUCZ, NADRZEDNY, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, "
               "UTWORZONO) VALUES (?, ?, 'Pracownia hematologii', 'HEM', 'C', 'T', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(workshop), Variant(lab)});
    ExecuteSql(tr, "UPDATE PROCEDURY SET ZESTAW = 'MORF' WHERE SYMBOL = 'MORF'");
    const int glucose = NewKey(tr, "DAJ_PROCEDURE");
    ExecuteSql(tr,
               "INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, SYMBOL, MKPM, CENA, NFZ, WERSJA, AKTYWNA, ZESTAW, "
               "UTWORZYL, UTWORZONO) VALUES (?, 'L', 'Glukoza na czczo', 'GLU', 'C55.L43', 12, 'T', 1, 'T', 'GLU', "
               "1, CURRENT_TIMESTAMP)",
               {Variant(glucose)});
    const int count = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'MORF'").AsInteger());
    for (int procedure : {count, glucose})
        ExecuteSql(tr, "INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, STATUS, WYK_ZAKLAD, UTWORZYL, UTWORZONO) "
                       "VALUES (?, ?, 'A', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(lab), Variant(procedure), Variant(workshop)});
    struct Concept {
        int key;
        const char* ident;
        const char* name;
        const char* unit;
        int form;
    };
    const Concept concepts[] = {{20, "HGB", "Hemoglobina", "g/dl", 10}, {21, "RBC", "Erytrocyty", "mln/ul", 10},
                                {22, "WBC", "Leukocyty", "tys/ul", 10}, {23, "GLU", "Glukoza", "mg/dl", 11}};
    std::string layouts[2];
    int top[2] = {10, 10};
    for (const Concept& c : concepts) {
        ExecuteSql(tr,
                   "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, FORMAT, JM, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, 'C', '', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(c.key), Variant(std::string(c.ident)), Variant(std::string(c.name)),
                    Variant(std::string(c.unit))});
        const int i = c.form - 10;
        const std::string y = std::to_string(top[i]);
        layouts[i] += "[Etykieta" + std::string(c.ident) + "]\r\nTypPola=TTEXT\r\nCaption=" + c.name + " (" + c.unit +
                      ")\r\nLeft=10\r\nTop=" + y + "\r\nWidth=140\r\nHeight=20\r\n[" + c.ident +
                      "]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=" + std::to_string(c.key) + "\r\nLeft=160\r\nTop=" +
                      y + "\r\nWidth=80\r\nHeight=24\r\n";
        top[i] += 30;
    }
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (10, 'MORF', 'Morfologia', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(layouts[0])});
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (11, 'GLU', 'Glukoza', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(layouts[1])});
    for (const Concept& c : concepts)
        ExecuteSql(tr, "INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)", {Variant(c.form), Variant(c.key)});
    ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('MORF', 10)");
    ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('GLU', 11)");

    const int patient = NewKey(tr, "DAJ_PACJENTA");
    ExecuteSql(tr,
               "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'Zieliński', 'Marek', '80010112340', 'Kraków', 'Długa', '5', 1, "
               "CURRENT_TIMESTAMP)",
               {Variant(patient)});
    struct Result {
        int procedure;
        const char* when;
        const char* data;
    };
    const Result results[] = {
        {count, "2026-03-02 08:10:00", "[MEMDANE]\r\nHGB=13.8\r\nRBC=4.6\r\nWBC=6.2\r\n"},
        {glucose, "2026-03-02 08:10:00", "[MEMDANE]\r\nGLU=96\r\n"},
        {count, "2026-03-16 08:40:00", "[MEMDANE]\r\nHGB=14.1\r\nRBC=4.7\r\nWBC=7.9\r\n"},
        {glucose, "2026-03-16 08:40:00", "[MEMDANE]\r\nGLU=104\r\n"},
    };
    for (const Result& r : results)
        ExecuteSql(tr,
                   "INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, PROCEDURA, DANE, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, CAST(? AS TIMESTAMP), 'L', ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "DAJ_HISTORIA")), Variant(patient), Variant(workshop),
                    Variant(std::string(r.when)), Variant(r.procedure), Variant(std::string(r.data))});
}

// The office of the doctor's program: its examination form sets, a doctor
// who logs in with the office's rights (the one office is chosen at once)
// and two patients with visits of earlier days in it.
void AddDemoOffice(Transaction& tr, int office, int doctor) {
    ExecuteSql(tr, "UPDATE ZAKLADY SET ZESTAW = 'BADANIE', ZESTAWPAC = 'BADANIE' WHERE KLUCZ = ?",
               {Variant(office)});
    auto grant = [&](const char* tab, const char* right, int subject, const char* value) {
        ExecuteSql(tr,
                   "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
                   "UTWORZONO) VALUES (?, 'O', 'F', ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(doctor), Variant(subject), Variant(std::string(tab)), Variant(std::string(right)),
                    Variant(std::string(value))});
    };
    grant("DOZODORY", "WIZYTY", office, "NEW");
    grant("DOZODORY", "ZESTDOZODOR", office, "SEEK");
    grant("DOZODORY", "RECEPTARIUSZ", office, "SEEK");
    grant("MEDYCYNA", "PACJENCI", 0, "NEW");
    grant("MEDYCYNA", "SZCZEPIENIA", 0, "NEW");
    struct Patient {
        const char* surname;
        const char* name;
        const char* pesel;
        const char* visits[2];
    };
    const Patient patients[] = {
        {"Wójcik", "Helena", "56071412345", {"2026-11-03 09:15:00", "2026-12-01 10:30:00"}},
        {"Lewandowski", "Tomasz", "91022867891", {"2026-12-08 12:00:00", nullptr}},
    };
    int number = 0;
    for (const Patient& p : patients) {
        const int patient = NewKey(tr, "DAJ_PACJENTA");
        ExecuteSql(tr,
                   "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMIEJSCOWOSC, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, ?, 'Kraków', 1, CURRENT_TIMESTAMP)",
                   {Variant(patient), Variant(std::string(p.surname)), Variant(std::string(p.name)),
                    Variant(std::string(p.pesel))});
        for (const char* when : p.visits) {
            if (!when)
                continue;
            const int stay = NewKey(tr, "DAJ_POBYT");
            ExecuteSql(tr,
                       "INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_OSOBA, ZGL_DATA, RODZAJ, UTWORZYL, "
                       "UTWORZONO) VALUES (?, ?, ?, ?, CAST(? AS TIMESTAMP), 'R', 1, CURRENT_TIMESTAMP)",
                       {Variant(stay), Variant(patient), Variant(office), Variant(doctor), Variant(std::string(when))});
            ExecuteSql(tr,
                       "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
                       "PRZ_OSOBA, TYPWIZYTY) VALUES (?, ?, 1, ?, ?, 2026, ?, CAST(? AS TIMESTAMP), ?, 'R')",
                       {Variant(NewKey(tr, "DAJ_POBYT")), Variant(stay), Variant(patient), Variant(office),
                        Variant(++number), Variant(std::string(when)), Variant(doctor)});
        }
    }
}

// The documents database's address in the system variables, read at login.
void SetDocumentsDatabase(Transaction& tr, const std::string& address) {
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsString("Firma", "BazaDokumentow", address);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
}

void CreateAndUpgrade(const std::string& file, const std::string& scripts, bool documents) {
    Connection connection(Embedded(file));
    CreateDatabaseWithScript(connection, scripts, documents);
    UpgradeDatabase(connection, scripts);
}

} // namespace

std::string GenerateDemoPassword(int length) {
    static constexpr char kUpper[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    static constexpr char kLower[] = "abcdefghijkmnopqrstuvwxyz";
    static constexpr char kDigits[] = "23456789";
    const std::string all = std::string(kUpper) + kLower + kDigits;
    if (length < 3) length = 3;
    std::random_device random;
    auto pick = [&](const std::string& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    std::string password;
    password += pick(kUpper);
    password += pick(kLower);
    password += pick(kDigits);
    while (static_cast<int>(password.size()) < length) password += pick(all);
    // The three forced classes should not always stand first.
    for (size_t i = password.size() - 1; i > 0; --i)
        std::swap(password[i], password[std::uniform_int_distribution<size_t>(0, i)(random)]);
    return password;
}

int RunDemoSetup(const std::string& folderText, const std::string& programFolder, std::ostream& out,
                 std::ostream& err) {
    return RunDemoSetup(folderText, programFolder, out, err, CreateAndUpgrade);
}

int RunDemoSetup(const std::string& folderText, const std::string& programFolder, std::ostream& out,
                 std::ostream& err, const DemoDatabaseMaker& make) {
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::absolute(folderText), ec);
    if (ec || folderText.empty()) {
        err << "Nieprawidłowy katalog: " << folderText << "\n";
        return 1;
    }
    const fs::path mainFile = folder / kDemoMainFile;
    const fs::path documentsFile = folder / kDemoDocumentsFile;
    try {
        fs::create_directories(folder);
        if (fs::exists(mainFile)) {
            if (!fs::exists(folder / "system.ini")) WriteDemoIni(folder);
            out << "Baza demonstracyjna już istnieje: " << mainFile.string() << "\n";
            return 0;
        }
        if (fs::exists(documentsFile)) {
            err << "Katalog zawiera już bazę dokumentów bez bazy głównej: " << documentsFile.string() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }

    std::string password;
    bool generated = false;
    if (const char* given = std::getenv(kDemoPasswordVariable); given && *given) {
        password = given;
    } else {
        password = GenerateDemoPassword();
        generated = true;
    }

    try {
        make(mainFile.string(), MainScriptFolder(programFolder), false);
        make(documentsFile.string(), DocumentsScriptFolder(programFolder), true);

        Connection connection(Embedded(mainFile));
        connection.Connect();
        Transaction tr(connection);
        SetDocumentsDatabase(tr, documentsFile.string());
        const int family = AddUnit(tr, "Gabinet lekarza rodzinnego", "GLR");
        const int internal = AddUnit(tr, "Poradnia internistyczna", "PI");
        const int admin = AddPerson(tr, "Administrator", "", kDemoAdminLogin, "", true, HashPassword(password));
        GrantUnit(tr, admin, family);
        GrantUnit(tr, admin, internal);
        GrantRegisters(tr, admin);
        // The demo doctor signs in with the administrator's password.
        const int doctor = AddPerson(tr, "Kowalska", "Anna", kDemoDoctorLogin, "L", true, HashPassword(password));
        AddPerson(tr, "Nowak", "Piotr", "Piotr Nowak", "L", false, "");
        AddPerson(tr, "Wiśniewska", "Ewa", "Ewa Wiśniewska", "P", false, "");
        AddDictionaries(tr, family);
        AddDemoFormSet(tr);
        AddDemoLaboratory(tr);
        AddDemoOffice(tr, family, doctor);
        tr.Commit();
        // The administrator works through the programs' role, as every user.
        for (const char* login : {kDemoAdminLogin, kDemoDoctorLogin})
            connection.ExecuteImmediate(std::string("GRANT QEL_USER TO USER \"") + login + "\"");
        connection.Disconnect();
        Connection documents(Embedded(documentsFile));
        documents.Connect();
        for (const char* login : {kDemoAdminLogin, kDemoDoctorLogin})
            documents.ExecuteImmediate(std::string("GRANT QEL_USER TO USER \"") + login + "\"");
        documents.Disconnect();
        WriteDemoIni(folder);
    } catch (const std::exception& e) {
        WipeString(password);
        // A half-made demonstration would be taken as finished next time.
        fs::remove(mainFile, ec);
        fs::remove(documentsFile, ec);
        if (const auto* syntax = dynamic_cast<const SqlScriptSyntaxError*>(&e))
            err << syntax->what() << "\n" << syntax->detail() << "\n";
        else if (!dynamic_cast<const SilentAbort*>(&e))
            err << e.what() << "\n";
        return 1;
    }

    out << "Utworzono bazę demonstracyjną: " << mainFile.string() << "\n"
        << "Baza dokumentów: " << documentsFile.string() << "\n"
        << "Plik konfiguracji: " << (folder / "system.ini").string() << "\n";
    if (generated)
        out << "Hasło użytkowników " << kDemoAdminLogin << " i " << kDemoDoctorLogin
            << " (pokazywane tylko teraz): " << password << "\n";
    else
        out << "Hasło użytkowników " << kDemoAdminLogin << " i " << kDemoDoctorLogin << " ze zmiennej "
            << kDemoPasswordVariable << "\n";
    WipeString(password);
    return 0;
}

} // namespace qel
