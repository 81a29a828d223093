/*
 * Fills a doctor's office with examination forms, patients, visits, payments, sick leaves,
 * consents and settings. Forms are stored as text that refers to concepts by key, and an office is
 * tied to them by the name of a set. AddDemoOffice makes the patients and collects the first one's
 * stays, from which the sick leaves are built; AddDemoConsents finds the same patients again by
 * PESEL and therefore has to run later. Many keys and the year 2026 are fixed in the code, so the
 * functions expect a database that has not had this data yet.
 */
#include "UpdaterDemoGabinet.h"

#include <string>
#include <utility>
#include <vector>

#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "QelText.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

using namespace demo;

// Concepts come first, then the forms that show them, the POLA rows that list each form's
// concepts, and the sets that group forms. The keys are written out, because the form texts have
// to name them; a second run would insert the same keys again.
void AddDemoFormSet(Transaction& tr) {
    struct Concept {
        int key;
        const char* ident;
        const char* name;
        // The type goes with the control that shows the concept in the form texts below: W
        // concepts sit in a choice list or a radio group, B in a check box and V in a notes field.
        const char* type;
        const char* format;
        // The allowed choices, one "value=label" per line.
        const char* range;
        // IDENT, not the key, of the concept that collects the points.
        const char* sumTo;
        // One "value=points" per line, with the same values as in range. Pain of 3 and
        // breathlessness of 4 give 3 + 4 = 7 points for SKALA.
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
    // A null pointer becomes a NULL column; building a std::string from it would be undefined.
    auto text = [](const char* v) { return v ? Variant(std::string(v)) : Variant(); };
    // The unit is not part of Concept: the weight, key 1, is the only one here that has one, and
    // the rest get NULL.
    for (const Concept& c : concepts)
        ExecuteSql(tr,
                   "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, FORMAT, JM, ZAKRES, SUMOWAC_DO, PUNKTY, "
                   "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(c.key), text(c.ident), text(c.name), text(c.type), text(c.format),
                    text(c.key == 1 ? "kg" : nullptr), text(c.range), text(c.sumTo), text(c.points)});
    // Each section is one control. KluczPojecia ties it to a concept's key, so renumbering a
    // concept means changing it here and in POLA too; the TTEXT labels have none. Rows are 30
    // apart, and a label sits 4 lower than its field to line up with the text in it.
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
    // Concepts 6 and 7 are the scored ones and 8 shows their sum. Columns=3 puts the three choices
    // of each group in one row.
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
    // Each form's fields numbered in their order on it.
    for (auto [form, pojecie] : {std::pair{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}})
        ExecuteSql(tr, "INSERT INTO POLA (FORMATKA, POJECIE, NUMER) VALUES (?, ?, ?)",
                   {Variant(form), Variant(pojecie), Variant(form == 1 ? pojecie : pojecie - 5)});
    // Both forms join one set, whose name AddDemoOffice writes to the office's ZESTAW.
    for (int form : {1, 2})
        ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('BADANIE', ?)", {Variant(form)});

    // The patient's own set: what stays true of the patient from visit to
    // visit, a form of its own beside the examination's.
    ExecuteSql(tr, "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, ZAKRES, UTWORZYL, UTWORZONO) VALUES "
                   "(30, 'GRUPAKRWI', 'Grupa krwi', 'W', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(std::string("0+=0 Rh+\r\n0-=0 Rh-\r\nA+=A Rh+\r\nA-=A Rh-\r\nB+=B Rh+\r\nB-=B Rh-\r\n"
                                    "AB+=AB Rh+\r\nAB-=AB Rh-"))});
    // No ZAKRES here, since allergies are free text and not a choice.
    ExecuteSql(tr, "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, UTWORZYL, UTWORZONO) VALUES "
                   "(31, 'UCZULENIA', 'Uczulenia', 'V', 1, CURRENT_TIMESTAMP)");
    const std::string patient =
        "[EtykietaGrupa]\r\nTypPola=TTEXT\r\nCaption=Grupa krwi\r\nLeft=10\r\nTop=14\r\nWidth=90\r\nHeight=20\r\n"
        "[Grupa]\r\nTypPola=TDBMWYBOR\r\nKluczPojecia=30\r\nLeft=110\r\nTop=10\r\nWidth=120\r\nHeight=24\r\n"
        "[EtykietaUczulenia]\r\nTypPola=TTEXT\r\nCaption=Uczulenia\r\nLeft=10\r\nTop=44\r\nWidth=90\r\n"
        "Height=20\r\n"
        "[Uczulenia]\r\nTypPola=TDBMNOTES\r\nKluczPojecia=31\r\nLeft=110\r\nTop=40\r\nWidth=400\r\nHeight=80\r\n";
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (3, 'PACJENT', 'Dane stałe pacjenta', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(patient)});
    // Keys 30 and 31 become field numbers 1 and 2.
    for (int pojecie : {30, 31})
        ExecuteSql(tr, "INSERT INTO POLA (FORMATKA, POJECIE, NUMER) VALUES (3, ?, ?)",
                   {Variant(pojecie), Variant(pojecie - 29)});
    // A set with a single form; AddDemoOffice names it in ZESTAWPAC.
    ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('PACJENT', 3)");
    // The demo's concepts are general ones; the designer asks every concept
    // for its group.
    ExecuteSql(tr, "UPDATE POJECIA SET GRUPA = 'O' WHERE GRUPA IS NULL");
}

namespace {

// Two sick-leave certificates of the first patient for one disease, the
// second continuing the first: the first went to her employer through ZUS
// (an accepted sending, a document pair with its receipts), the second is
// prepared for sending.
void AddDemoSickLeave(Transaction& tr, int office, int doctor, int patient, const std::vector<int>& stays) {
    // Each certificate needs a stay of its own, so with fewer than two nothing is written.
    if (stays.size() < 2)
        return;
    // Series and number are null for a certificate that has not been sent.
    struct Certificate {
        const char* issued;
        const char* from;
        const char* to;
        const char* status;
        const char* series;
        const char* number;
    };
    // The issue dates are the days of the first patient's two visits, because certificate i is
    // attached to stays[i]. The stays must therefore arrive in visit order.
    const Certificate certificates[] = {
        {"2026-11-03", "2026-11-03", "2026-11-09", "P", "ZX", "1000001"},
        {"2026-12-01", "2026-12-01", "2026-12-05", "D", nullptr, nullptr},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const Certificate& c = certificates[i];
        // This key is the certificate's NUMER and joins its rows in all four tables below.
        const int key = NewKey(tr, "GET_UNIQUE_KEY_GEN");
        // The status alone decides whether the sending time and the receipts are filled in.
        const bool sent = std::string(c.status) == "P";
        // The patient is passed twice, as PACJENT and as DLAKOGO, since the leave is for her own
        // illness and not for the care of a relative.
        ExecuteSql(tr,
                   "INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, UBEZPIECZONY, "
                   "ODDNIA, DODNIA, SZPITAL, WSKAZANIA, CHOROBA, KREWNY, PLT_NIP, PLT_NIP_TYP, PLT_NAZWA, "
                   "PLT_KODPOCZT, PLT_MIEJSC, PLT_ULICA, PLT_DOM, NUMER, TRYB, PRZYPADEK, MAPROFILPUE, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, 1, 1, ?, ?, CAST(? AS TIMESTAMP), '1', CAST(? AS TIMESTAMP), "
                   "CAST(? AS TIMESTAMP), 0, '1', 'J06', '0', '6761000000', '0', 'Zakłady Krakowskie', '30-001', "
                   "'Kraków', 'Karmelicka', '12', ?, 'B', 1, 'T', 1, CURRENT_TIMESTAMP)",
                   {Variant(patient), Variant(stays[i]), Variant(office), Variant(patient), Variant(doctor),
                    Variant(std::string(c.issued)), Variant(std::string(c.from)), Variant(std::string(c.to)),
                    Variant(key)});
        // The payer gets LP 1, which the next two tables repeat as PLATNIK. Name and NIP are the
        // same as in the certificate's row and have to stay so.
        ExecuteSql(tr,
                   "INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, WYSYLKA, PRZYPADEK, STATUS, WRAZLIWY, NAZWA, NIP, PUE, "
                   "POWIADAMIANIE, AKTUALNY, UTWORZYL, UTWORZONO) VALUES (?, 1, 1, 1, ?, 'N', 'Zakłady Krakowskie', "
                   "'6761000000', 'T', 'T', 'T', 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(c.status))});
        // WYSLANO is ten o'clock on the day of issue, as in 2026-11-03 10:00:00, and NULL for the
        // certificate still waiting.
        ExecuteSql(tr,
                   "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, PRZYPADEK, STATUS, WYSTAWIONO, WYSLANO, "
                   "UTWORZYL, UTWORZONO) VALUES (?, 1, 1, 1, ?, CAST(? AS TIMESTAMP), ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(c.status)), Variant(std::string(c.issued)),
                    sent ? Variant(std::string(c.issued) + " 10:00:00") : Variant()});
        // The text is built for both certificates, so the null number of the unsent one is
        // replaced before it is added to a string. Just the sent one stores it.
        const std::string receipt = "<UPP><NumerDokumentu>" + std::string(sent ? c.number : "") + "</NumerDokumentu></UPP>";
        // One receipt text serves both UPPO and UPPK.
        ExecuteSql(tr,
                   "INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, RODZAJ, ODDNIA, DODNIA, "
                   "SZPITAL, SERIADOK, NUMERDOK, NRREFPACZ, NRREFORYG, NRREFKOPIA, UPPO, UPPK, UTWORZYL, UTWORZONO) "
                   "VALUES (?, 1, 1, 1, ?, 'ZLA', CAST(? AS TIMESTAMP), CAST(? AS TIMESTAMP), 0, ?, ?, '0', '1', '2', "
                   "?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(c.status)), Variant(std::string(c.from)),
                    Variant(std::string(c.to)), c.series ? Variant(std::string(c.series)) : Variant(),
                    c.number ? Variant(std::string(c.number)) : Variant(), sent ? Variant(receipt) : Variant(),
                    sent ? Variant(receipt) : Variant()});
    }
}

} // namespace

// Gives the office its form sets and the doctor the rights to use it, then adds the patients with
// all that hangs on them. The set names are the ones AddDemoFormSet creates. Office and doctor
// must exist; their keys go into nearly every row written here.
void AddDemoOffice(Transaction& tr, int office, int doctor) {
    ExecuteSql(tr, "UPDATE ZAKLADY SET ZESTAW = 'BADANIE', ZESTAWPAC = 'PACJENT' WHERE KLUCZ = ?",
               {Variant(office)});
    // Subject goes to DOTYCZY: the office's key for a right that holds in that office, 0 for one
    // not tied to a unit.
    auto grant = [&](const char* tab, const char* right, int subject, const char* value) {
        ExecuteSql(tr,
                   "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
                   "UTWORZONO) VALUES (?, 'O', 'F', ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(doctor), Variant(subject), Variant(std::string(tab)), Variant(std::string(right)),
                    Variant(std::string(value))});
    };
    grant("DOZODORY", "WIZYTY", office, "NEW");
    grant("DOZODORY", "RECEPTY", office, "NEW");
    grant("DOZODORY", "ZESTDOZODOR", office, "SEEK");
    grant("DOZODORY", "RECEPTARIUSZ", office, "SEEK");
    grant("MEDYCYNA", "PACJENCI", 0, "NEW");
    grant("MEDYCYNA", "SZCZEPIENIA", 0, "NEW");
    struct Patient {
        const char* surname;
        const char* name;
        // A PESEL starts with the birth date, and for births from 2000 on the month is raised by
        // 20: 2019-05-12 gives 192512. Its tenth digit is even for a woman and odd for a man, so a
        // change of date or sex needs a new number. AddDemoConsents searches for the first two by
        // these values.
        const char* pesel;
        const char* born;
        const char* sex;
        const char* street;
        // Up to two visit times, null where there is none. The first patient's second time is
        // repeated word for word in the UPDATE after the loop, which would match no row if only
        // one of them were changed.
        const char* visits[2];
    };
    // Valid PESELs (date of birth, sex digit and check digit agree).
    const Patient patients[] = {
        {"Wójcik", "Helena", "56071412365", "1956-07-14", "K", "Karmelicka",
         {"2026-11-03 09:15:00", "2026-12-01 10:30:00"}},
        {"Lewandowski", "Tomasz", "91022867870", "1991-02-28", "M", "Krowoderska", {"2026-12-08 12:00:00", nullptr}},
        {"Kamińska", "Zofia", "19251245621", "2019-05-12", "K", "Wielicka", {nullptr, nullptr}},
        {"Nowicki", "Jan", "48093024633", "1948-09-30", "M", "Zakopiańska", {nullptr, nullptr}},
        {"Mazur", "Katarzyna", "73030381249", "1973-03-03", "K", "Opolska", {nullptr, nullptr}},
    };
    // Runs on across all patients, so the visits are numbered 1 and 2 for the first patient and 3
    // for the second.
    int number = 0;
    // The stays of the first patient's visits, for her sick leave.
    std::vector<int> staysOfFirst;
    // Zero means not set yet; the loop puts the first patient's key here and later steps rely on
    // it.
    int first = 0;
    for (const Patient& p : patients) {
        const int patient = NewKey(tr, "DAJ_PACJENTA");
        if (first == 0)
            first = patient;
        ExecuteSql(tr,
                   "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, PLEC, ADRMIEJSCOWOSC, ADRULICA, "
                   "ADRDOM, ADRKODPOCZTOWY, ADRKODTERYT, KASACHORYCH, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, "
                   "CAST(? AS DATE), ?, 'Kraków', ?, '12', '30-001', ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(patient), Variant(std::string(p.surname)), Variant(std::string(p.name)),
                    Variant(std::string(p.pesel)), Variant(std::string(p.born)), Variant(std::string(p.sex)),
                    Variant(std::string(p.street)), Variant(kDemoTeryt), Variant(kDemoNfzBranch)});
        // Patients whose slots are both null are registered but have no visits.
        for (const char* when : p.visits) {
            if (!when)
                continue;
            // A stay comes before its visit, since the visit's row carries the stay's key.
            const int stay = NewKey(tr, "DAJ_POBYT");
            ExecuteSql(tr,
                       "INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_OSOBA, ZGL_DATA, RODZAJ, UTWORZYL, "
                       "UTWORZONO) VALUES (?, ?, ?, ?, CAST(? AS TIMESTAMP), 'R', 1, CURRENT_TIMESTAMP)",
                       {Variant(stay), Variant(patient), Variant(office), Variant(doctor), Variant(std::string(when))});
            // ID_NFZ takes a further key from DAJ_POBYT, separate from the stay's own. ROK is
            // fixed at 2026 and has to agree with the visit times in the table above.
            ExecuteSql(tr,
                       "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
                       "PRZ_OSOBA, TYPWIZYTY) VALUES (?, ?, 1, ?, ?, 2026, ?, CAST(? AS TIMESTAMP), ?, 'R')",
                       {Variant(NewKey(tr, "DAJ_POBYT")), Variant(stay), Variant(patient), Variant(office),
                        Variant(++number), Variant(std::string(when)), Variant(doctor)});
            // Collected in visit order, which both the entitlement periods and the sick leaves
            // count on.
            if (patient == first)
                staysOfFirst.push_back(stay);
        }
    }
    // The first patient's December visit is complete for the medical
    // documentation: its main disease and the MZ service code.
    ExecuteSql(tr,
               "UPDATE RUCHPRZYCHODNI SET CHOROBAZAS1 = 'J06.9', KODSWIADCZMZ3 = '1' WHERE PACJENT = ? AND "
               "PRZ_DATA = TIMESTAMP '2026-12-01 10:30:00'",
               {Variant(first)});
    // The entitlement periods of the first patient's December visit: the
    // NFZ insurance of November and of December, as generated from eWUŚ.
    if (!staysOfFirst.empty()) {
        // First and last day of an entitlement period, both inclusive, as whole calendar months.
        struct Period {
            const char* from;
            const char* to;
        };
        int lp = 0;
        for (const Period& p : {Period{"2026-11-01", "2026-11-30"}, Period{"2026-12-01", "2026-12-31"}}) {
            ++lp;
            // Both periods hang on the last stay, the December one, although the first of them
            // covers November. Calling back() is allowed because the block is entered only when
            // there is a stay.
            ExecuteSql(tr,
                       "INSERT INTO UPRAWNIENIA (KLUCZ, POBYT, WIZYTA, NUMER, LP, PACJENT, DOK_UBEZP_TYP_INSTYTUCJI, "
                       "DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC, UTWORZYL, UTWORZONO) VALUES "
                       "(?, ?, 1, ?, ?, ?, 'N', ?, CAST(? AS TIMESTAMP), CAST(? AS TIMESTAMP), 1, CURRENT_TIMESTAMP)",
                       {Variant(NewKey(tr, "DAJ_POBYT")), Variant(staysOfFirst.back()), Variant(lp), Variant(lp),
                        Variant(first), Variant(kDemoNfzBranch), Variant(std::string(p.from)),
                        Variant(std::string(p.to))});
        }
    }
    // The first patient's payments of the online patient service: paid on
    // line, at the registration desk, registered by the firm and cancelled.
    struct Payment {
        const char* when;
        // Written to DZIALANIE, while the type field below goes to TYP.
        const char* kind;
        // Stored beside the full time, so it must be kept equal to the month in it.
        int month;
        const char* type;
        // Goes to both WINIEN and MA, so the amount due and the amount paid balance in every row.
        double due;
        const char* way;
    };
    const Payment payments[] = {{"2026-09-02 10:00:00", "CF_FRM", 9, "M", 49.00, "I"},
                                {"2026-10-05 11:20:00", "CF_PWT", 10, "J", 150.00, "R"},
                                {"2026-11-03 09:40:00", "CF_FRM", 11, "M", 49.00, "F"},
                                {"2026-12-01 10:45:00", "CF_FRM", 12, "M", 49.00, "A"}};
    // Keys run from 70001 to 70004 and are not drawn from a generator, so these rows can be added
    // once.
    int paymentKey = 70001;
    for (const Payment& p : payments)
        ExecuteSql(tr,
                   "INSERT INTO EROZLICZENIA (KLUCZ, PACJENT, CZAS, OSOBA, ZAKLAD, ROK, MIESIAC, TYP, DZIALANIE, ILOSC, "
                   "WINIEN, RABAT, MA, SPOSOB) VALUES (?, ?, CAST(? AS TIMESTAMP), ?, ?, 2026, ?, ?, ?, 1, ?, 0, ?, ?)",
                   {Variant(paymentKey++), Variant(first), Variant(std::string(p.when)), Variant(doctor),
                    Variant(office), Variant(p.month), Variant(std::string(p.type)), Variant(std::string(p.kind)),
                    Variant(p.due), Variant(p.due), Variant(std::string(p.way))});
    // Comes after the patient loop, when the list of stays is complete.
    AddDemoSickLeave(tr, office, doctor, first, staysOfFirst);
}

// Adds two consents of the first patient and the templates for writing new ones. It must follow
// AddDemoOffice, because the patients are looked up by PESEL and a missing one would put NULL into
// the rows.
void AddDemoConsents(Transaction& tr, int doctor) {
    // The consent tables hold their texts in the DOS 852 code page.
    auto dos = [](const std::string& text) { return Variant(TranslateDOS852(text, true)); };
    const Variant patient = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'");
    // The second demo patient, who serves here as the person the first consent is given to.
    const Variant relative = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '91022867870'");
    // The time is in UTC: 10:30 there is 11:30 in Poland in December, the hour stored in DATA_AUT.
    const std::string wynik =
        "<wynikOdczytuZgody><wynik>ZGODA</wynik><waznoscNaDataCzas>2026-12-01T10:30:00+00:00</waznoscNaDataCzas>"
        "</wynikOdczytuZgody>";
    // A consent that has been answered: it has DATA_AUT and the answer in WYNIK, and STATUS
    // repeats the result named in that text. DLA_KOGO is a patient's key.
    ExecuteSql(tr,
               "INSERT INTO ZGODY_PACJENTA (KLUCZ, PACJENT, DATA_WN, DATA_AUT, RODZAJ, ETAP, STATUS, OSOBA, DLA_KOGO, "
               "BLAD, WYNIK) VALUES (?, ?, CAST('2026-12-01 10:30:00' AS TIMESTAMP), "
               "CAST('2026-12-01 11:30:00' AS TIMESTAMP), 1, 0, 'ZGODA', ?, ?, '', ?)",
               {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), patient, Variant(doctor), relative, dos(wynik)});
    // The XML declaration describes the text as it is before dos() translates it, so whatever
    // reads the column has to translate it back before parsing.
    const std::string dokument =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<v20:trescZgody xmlns:v20=\"http://csioz.gov.pl/p1/zgody/mt/v20190530\">"
        "<v20:tytulZgody>Zgoda na usunięcie znamienia skóry</v20:tytulZgody>"
        "<v20:opisRozpoznania>Znamię barwnikowe skóry pleców</v20:opisRozpoznania>"
        "<v20:opisZabiegu>Wycięcie znamienia w znieczuleniu miejscowym</v20:opisZabiegu>"
        "<v20:trescZgody>Wyrażam zgodę na wykonanie zabiegu.</v20:trescZgody>"
        "</v20:trescZgody>";
    // A consent kept locally has its document in WNIOSEK and neither DATA_AUT nor WYNIK. The
    // doctor is passed twice, so DLA_KOGO holds a staff key here and not a patient's as in the row
    // above.
    ExecuteSql(tr,
               "INSERT INTO ZGODY_PACJENTA (KLUCZ, PACJENT, DATA_WN, RODZAJ, ETAP, STATUS, OSOBA, DLA_KOGO, BLAD, "
               "WNIOSEK) VALUES (?, ?, CAST('2026-12-01 10:45:00' AS TIMESTAMP), 4, 0, 'LOKALNA', ?, ?, '', ?)",
               {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), patient, Variant(doctor), Variant(doctor),
                dos(dokument)});
    // Title, description of the procedure and wording of the consent, in the order of the insert
    // below. The first template has the same three texts as the document above.
    const char* wzory[][3] = {
        {"Zgoda na usunięcie znamienia skóry", "Wycięcie znamienia w znieczuleniu miejscowym",
         "Wyrażam zgodę na wykonanie zabiegu."},
        {"Zgoda na gastroskopię", "Badanie endoskopowe górnego odcinka przewodu pokarmowego",
         "Wyrażam zgodę na wykonanie badania."}};
    // All three texts pass through dos() like those of the consents, so both tables read back the
    // same way.
    for (const auto& w : wzory)
        ExecuteSql(tr,
                   "INSERT INTO SLOWNIK_ZGOD (KLUCZ, TYTUL, PACOPISZABIEGU, PACTRESCZGODY, OSWTYP) "
                   "VALUES (?, ?, ?, ?, 'JEDNOKROTNY')",
                   {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), dos(w[0]), dos(w[1]), dos(w[2])});
}

// Sets up the two offices for NFZ reporting and then the system-wide settings and pick lists.
// Texts of parameters are handled the same way throughout: read whole, changed in memory, written
// back whole, so entries not touched here are kept. It writes other columns of ZAKLADY than
// AddDemoOffice does, so neither undoes the other.
void AddDemoSettings(Transaction& tr, int family, int internal) {
    struct Office {
        int key;
        // Kept as text, since a number would lose the leading zeros of "001".
        const char* part7;
        // Its first character decides two columns: a non-empty text gives POZ 'T' and is stored in
        // POZ_TYP, an empty one gives 'N' and NULL.
        const char* pozType;
        const char* service;
    };
    for (const Office& o : {Office{family, "001", "L", "5.01.00.0000089"}, Office{internal, "002", "", "5.30.00.0000012"}}) {
        TQelParamList settings(QueryValue(tr, "SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", {Variant(o.key)}).AsString());
        // The service code and visit type offered by default are kept inside the DANE text, not in
        // columns of their own.
        settings.WriteAsString("Domyslne", "SymbolSwiadczeniaNFZ", o.service);
        settings.WriteAsString("Domyslne", "TypWizyty", "R");
        // NRJEDNOSTKI tells the two offices apart, while JEDNOSTKA and the NFZ branch are common
        // to both.
        ExecuteSql(tr,
                   "UPDATE ZAKLADY SET NRJEDNOSTKI = ?, JEDNOSTKA = '000000012345', KOD_ODDZ_NFZ = ?, POZ = ?, "
                   "POZ_TYP = ?, DANE = ? WHERE KLUCZ = ?",
                   {Variant(std::string(o.part7)), Variant(kDemoNfzBranch), Variant(std::string(*o.pozType ? "T" : "N")),
                    *o.pozType ? Variant(std::string(o.pozType)) : Variant(), Variant(settings.GetParamText()),
                    Variant(o.key)});
    }
    // From here on the settings concern the whole system and not one office. The changes live in
    // memory until the UPDATE further down.
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsString("Domyslne", "KCh", kDemoNfzBranch);
    variables.WriteAsString("Wskazniki", "TYPWIZYTYDLANFZ", "R");
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    // Code and label. R is the code the demo visits carry in TYPWIZYTY and the default set for
    // both offices above, so it has to stay in this list.
    const std::pair<const char*, const char*> visitTypes[] = {
        {"R", "Porada w gabinecie"}, {"D", "Wizyta domowa"}, {"T", "Teleporada"}, {"P", "Wizyta patronażowa"},
        {"K", "Wizyta kontrolna"}};
    // The section name selects the pick list and the code is the key in it, so a code that is
    // already there gets the new label instead of a second entry.
    for (const auto& [key, text] : visitTypes) lists.WriteAsString("TypWizytyWGabinecie", key, text);
    const std::pair<const char*, const char*> nurse[] = {
        {"P01", "Porada pielęgniarska - edukacja zdrowotna"},
        {"P02", "Porada pielęgniarska - profilaktyka chorób"},
        {"P03", "Zabiegi diagnostyczne i lecznicze"},
        {"P04", "Opieka nad pacjentem przewlekle chorym"},
        {"P05", "Wizyta patronażowa pielęgniarki"}};
    for (const auto& [key, text] : nurse) lists.WriteAsString("ZakresPorady_Pielegniarka", key, text);
    // The midwife's codes go to a section of their own, apart from the nurse's.
    const std::pair<const char*, const char*> midwife[] = {
        {"L01", "Edukacja przedporodowa"},
        {"L02", "Wizyta patronażowa położnej"},
        {"L03", "Profilaktyka chorób nowotworowych narządu rodnego"},
        {"L04", "Opieka nad kobietą po zabiegu ginekologicznym"}};
    for (const auto& [key, text] : midwife) lists.WriteAsString("ZakresPorady_Polozna", key, text);
    // Both texts are saved in one statement without a WHERE, which counts on SYSTEMU_DANE holding
    // a single row, just as the FIRST 1 reads above do.
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?, WYKAZYDANYCH = ?",
               {Variant(variables.GetParamText()), Variant(lists.GetParamText())});
    // Card definitions with fixed keys 1 to 3, so the table must not hold these yet.
    const std::pair<int, const char*> cards[] = {
        {1, "Karta pacjenta z cukrzycą"}, {2, "Karta pacjenta z nadciśnieniem"}, {3, "Karta opieki koordynowanej"}};
    for (const auto& [key, name] : cards)
        ExecuteSql(tr,
                   "INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, 'P', 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(name))});
}

} // namespace qel
