/*
 * Builds a small hospital in the caller's transaction: an admission room and a ward with rooms and
 * beds, one finished and one current stay, and two orders waiting at the admission room. The keys
 * made at the start run through everything after them, so units come before rooms, beds before
 * stays, and a stay's main row before its movements. A null discharge date is the switch that
 * separates the two stays: it decides states, empty columns, the bed and which follow-up rows are
 * written. The patients, the laboratory and the procedures are looked up, not created, so they
 * belong to earlier steps.
 */
#include "UpdaterDemoSzpital.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "QelText.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

using namespace demo;

void AddDemoHospital(Transaction& tr, int office, int doctor) {
    // Adds an active unit and returns its key. A book number of 0 means none and is stored as
    // null, as for the ward; the admission room gets 2.
    auto unit = [&](const char* name, const char* symbol, const char* group, int book) {
        const int key = NewKey(tr, "DAJ_ZAKLAD");
        ExecuteSql(tr,
                   "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, NUMERKSIEGI, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, ?, 'T', 'T', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(name)), Variant(std::string(symbol)), Variant(std::string(group)),
                    book ? Variant(book) : Variant()});
        return key;
    };
    // The texts of the ward states the ward lists show.
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    lists.WriteAsString("StanyPobytuNaOddziale", "O", "Na oddziale");
    lists.WriteAsString("StanyPobytuNaOddziale", "Z", "Wypisany");
    // The changed text replaces the stored one, which was loaded first so that its other sections
    // survive.
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
    // Both keys are needed below: the admission room registers each stay and the ward owns the
    // rooms, the beds and the ward visits.
    const int izba = unit("Izba przyjęć", "IP", "I", 2);
    const int oddzial = unit("Oddział chorób wewnętrznych", "OCW", "O", 0);
    // The ward's building, its two rooms and their beds.
    ExecuteSql(tr, "INSERT INTO BUDYNKI (IDENT, NAZWA) VALUES ('A', 'Budynek główny')");
    ExecuteSql(tr,
               "INSERT INTO LOKALE (BUDYNEK, IDENT, NAZWA, GRUPA, POWIERZCHNIA, ZAKLAD) VALUES "
               "('A', '12', 'Sala 12', 'O', 24.5, ?)",
               {Variant(oddzial)});
    ExecuteSql(tr,
               "INSERT INTO LOKALE (BUDYNEK, IDENT, NAZWA, GRUPA, POWIERZCHNIA, ZAKLAD) VALUES "
               "('A', '14', 'Sala 14', 'T', 18, ?)",
               {Variant(oddzial)});
    // Keeps the keys of room 12's beds in creation order, so index 1 is the bed numbered 2.
    std::vector<int> lozka;
    // The first character decides PLEC: beds 1 and 2 get K, beds 3 and 4 get M. This works for
    // one-digit numbers only.
    for (const char* numer : {"1", "2", "3", "4"}) {
        const int key = NewKey(tr, "DAJ_LOZKO");
        ExecuteSql(tr,
                   "INSERT INTO LOZKA (KLUCZ, BUDYNEK, LOKAL, NUMER, RODZAJ, PLEC, STAN, ZAKLAD, UTWORZYL, UTWORZONO) "
                   "VALUES (?, 'A', '12', ?, 'O', ?, 'W', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(numer)), Variant(std::string(numer[0] <= '2' ? "K" : "M")),
                    Variant(oddzial)});
        lozka.push_back(key);
    }
    // The bed of room 14 has an inventory number and no PLEC. Its key is not kept, so no stay can
    // be given this bed below.
    ExecuteSql(tr,
               "INSERT INTO LOZKA (KLUCZ, BUDYNEK, LOKAL, NUMER, NR_INWENT, RODZAJ, STAN, ZAKLAD, UTWORZYL, UTWORZONO) "
               "VALUES (?, 'A', '14', '1', 'L/2026/014', 'T', 'W', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(NewKey(tr, "DAJ_LOZKO")), Variant(oddzial)});
    // Finds a patient's key by PESEL; the patient has to be in PACJENCI before this function runs.
    auto patient = [&](const char* pesel) {
        return static_cast<int>(
            QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = ?", {Variant(std::string(pesel))}).AsInteger());
    };
    // What differs between the sample stays. The texts are pointers to literals, and a null wypis
    // is tested throughout the loop.
    struct Stay {
        int pacjent;
        const char* przyjecie;
        const char* wypis;   // null: on the ward now
        int ksiega;          // the unit whose book it is
        int numer;
        const char* rozpoznanie;
        const char* dane;
    };
    // The first stay has number 41 in the admission room's book, the second 57 in the ward's own.
    // The last text is in sections, a bracketed name followed by its value, with CRLF line ends.
    const Stay stays[] = {
        {patient("48093024633"), "2026-10-05 08:40:00", "2026-10-12 11:00:00", izba, 41, "J18.9",
         "[Inne.Rozpoznanie]\r\nZapalenie płuc\r\n[Inne.WynikiBadan]\r\nRTG klatki piersiowej: zmiany zapalne "
         "w dolnym płacie prawego płuca; CRP 86 mg/l\r\n[Inne.Leczenie]\r\nAntybiotykoterapia\r\n"
         "[Inne.Zalecenia]\r\nKontrola u lekarza rodzinnego za tydzień\r\n[Rozpoznanie.Wypisowe]\r\n"
         "Zapalenie płuc prawostronne, wyleczone\r\n"},
        {patient("73030381249"), "2026-12-10 09:30:00", nullptr, oddzial, 57, "I10",
         "[Inne.Rozpoznanie]\r\nNadciśnienie tętnicze\r\n[Pielegniarka.PielegnacjaPrzyjecie]\r\n"
         "Pacjentka chodząca, samodzielna\r\n[Pielegniarka.AlergieLeki]\r\nPenicylina\r\n"},
    };
    // Counts ward entries across the stays, giving 1 and 2. It is stored as NUMER in
    // RUCHODDZIALOWY, while WIZYTA there stays 1 because each patient has a single ward visit.
    int wizyta = 0;
    for (const Stay& st : stays) {
        const int pobyt = NewKey(tr, "DAJ_POBYT");
        const Variant przyjecie(std::string(st.przyjecie));
        // A null here passes through the CASTs below and leaves WYP_DATA empty.
        const Variant wypis = st.wypis ? Variant(std::string(st.wypis)) : Variant();
        // The stay's main row comes first, as the later rows carry its key. The admission room is
        // the registering unit for both stays, whichever book holds the number.
        ExecuteSql(tr,
                   "INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_OSOBA, ZGL_DATA, RODZAJ, ZGL_ROK, ZGL_NUMER, "
                   "CHOROBAZAS1, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, CAST(? AS TIMESTAMP), 'S', 2026, ?, ?, 1, "
                   "CURRENT_TIMESTAMP)",
                   {Variant(pobyt), Variant(st.pacjent), Variant(izba), Variant(doctor), przyjecie, Variant(st.numer),
                    Variant(std::string(st.rozpoznanie))});
        const int rekord = NewKey(tr, "DAJ_RUCHSZPITALNY");
        // The discharge columns are filled together or left null together: the first stay gets
        // state Z and 7 days, from 5 to 12 October, the second state O and no discharge data. The
        // 7 is a constant, so it must be changed along with the dates.
        ExecuteSql(tr,
                   "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, PRZ_TRYB, PRZ_OSOBA, "
                   "WYP_DATA, WYP_TRYB, WYP_OSOBA, DNI, CHOROBAZAS1, CHARAKTER, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, "
                   "?, CAST(? AS TIMESTAMP), '2', ?, CAST(? AS TIMESTAMP), ?, ?, ?, ?, 0, 1, CURRENT_TIMESTAMP)",
                   {Variant(rekord), Variant(pobyt), Variant(st.pacjent), Variant(std::string(st.wypis ? "Z" : "O")),
                    przyjecie, Variant(doctor), wypis, st.wypis ? Variant(std::string("1")) : Variant(),
                    st.wypis ? Variant(doctor) : Variant(), st.wypis ? Variant(7) : Variant(),
                    Variant(std::string(st.rozpoznanie))});
        // Puts the hospital record into the book of the chosen unit, under the same number that
        // POBYTY has in ZGL_NUMER.
        ExecuteSql(tr,
                   "INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES "
                   "(?, 2026, ?, ?, 0)",
                   {Variant(rekord), Variant(st.ksiega), Variant(st.numer)});
        ++wizyta;
        // A finished stay holds no bed; 0 stands for that and becomes null in the insert. The
        // current one takes the second bed, which is for women like its patient.
        const int lozko = st.wypis ? 0 : lozka[1];
        // The ward movement repeats the state, dates and diagnosis of the hospital record. Both
        // must be built from the same Stay, or the two records would tell different stories.
        ExecuteSql(tr,
                   "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, "
                   "PRZ_OSOBA, WYP_DATA, WYP_TRYB, WYP_OSOBA, DNI, LEKARZ, LOZKO, CHOROBAZAS1, GLOWNY, DANE, UTWORZYL, "
                   "UTWORZONO) VALUES (?, 1, 2026, ?, ?, 0, ?, ?, CAST(? AS TIMESTAMP), ?, CAST(? AS TIMESTAMP), ?, ?, "
                   "?, ?, ?, ?, 'T', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(pobyt), Variant(oddzial), Variant(wizyta), Variant(st.pacjent),
                    Variant(std::string(st.wypis ? "Z" : "O")), przyjecie, Variant(doctor), wypis,
                    st.wypis ? Variant(std::string("1")) : Variant(), st.wypis ? Variant(doctor) : Variant(),
                    st.wypis ? Variant(7) : Variant(), Variant(doctor), lozko ? Variant(lozko) : Variant(),
                    Variant(std::string(st.rozpoznanie)), Variant(std::string(st.dane))});
        // The discharged stay gets two examinations, both dated at the admission: visit 0 at the
        // admission room and visit 1 on the ward, the latter matching the ward movement's WIZYTA.
        if (st.wypis) {
            // The discharged stay's examinations at the admission room and
            // on the ward, as its history pages print them.
            for (const auto& [zaklad, wizytaBadania, opis] :
                 {std::tuple{izba, 0, "Gorączka 38,9 st. C od 3 dni, kaszel z odkrztuszaniem, trzeszczenia u podstawy "
                                      "prawego płuca"},
                  std::tuple{oddzial, 1, "Stan ogólny średni, osłuchowo trzeszczenia u podstawy prawego płuca, "
                                         "saturacja 93%"}})
                ExecuteSql(tr,
                           "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, DATA, TYP, RODZAJ, "
                           "UWAGI, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, CAST(? AS TIMESTAMP), 'B', 'B', ?, 1, "
                           "CURRENT_TIMESTAMP)",
                           {Variant(NewKey(tr, "DAJ_HISTORIA")), Variant(st.pacjent), Variant(pobyt),
                            Variant(wizytaBadania), Variant(zaklad), Variant(doctor), przyjecie,
                            Variant(std::string(opis))});
            // What follows is for the current stay alone; without this the bed update would run
            // with key 0 and the finished stay would get a pass and orders.
            continue;
        }
        // The current patient holds bed 2 and was home on a pass at the weekend.
        ExecuteSql(tr, "UPDATE LOZKA SET STAN = 'Z', PACJENT = ? WHERE KLUCZ = ?",
                   {Variant(st.pacjent), Variant(lozko)});
        // The pass was due to end at 10:00 and ended at 9:30, so the patient is back on the ward.
        // The key comes from the same procedure as the hospital records, so the two share one
        // number series.
        ExecuteSql(tr,
                   "INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DO_KIEDY, DATA_DO, TYP, "
                   "UWAGI, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, 1, CAST('2026-12-13 10:00:00' AS TIMESTAMP), "
                   "CAST('2026-12-14 10:00:00' AS TIMESTAMP), CAST('2026-12-14 09:30:00' AS TIMESTAMP), 2, "
                   "'Weekend w domu', 1, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "DAJ_RUCHSZPITALNY")), Variant(pobyt), Variant(oddzial)});
        // The ward's orders of the current stay, to be carried out: both
        // tests of the demo laboratory and a chest X-ray.
        const std::int64_t lab =
            QueryValue(tr, "SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'LAB' AND GRUPA = 'L'").AsInteger();
        // The laboratory order carries its tests as text. For a test with the MKPM code X the loop
        // appends a section [X] holding the line Cale:X=T.
        std::string badania;
        for (const char* symbol : {"MORF", "GLU"}) {
            // The code is trimmed because it becomes both a section name and part of a key, where
            // trailing blanks would count.
            const std::string id =
                Trim(QueryValue(tr, "SELECT MKPM FROM PROCEDURY WHERE SYMBOL = ?", {Variant(std::string(symbol))})
                         .AsString());
            badania += "[" + id + "]\r\nCale:" + id + "=T\r\n";
        }
        // Looked up before the loop; the link to the procedure is written only when the key is
        // above 0.
        const std::int64_t rtg = QueryValue(tr, "SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'RTGKP'").AsInteger();
        int minuta = 0;
        // Both tuples must have the same type to share one initializer list. That is why the
        // ward's key is cast to the 64-bit type of lab and the empty text is a std::string like
        // badania.
        for (const auto& [typ, wykonuje, dane, uwagi] :
             {std::tuple{"L", lab, badania, "Kontrola po leczeniu"},
              std::tuple{"G", static_cast<std::int64_t>(oddzial), std::string(), "Kontrola zmian zapalnych"}}) {
            const int zlecenie = NewKey(tr, "DAJ_ZLECENIE");
            // The minutes set the orders apart: the laboratory's is dated 08:00 and the X-ray's
            // 08:10. NA_KIEDY is the day the demo data is made, unlike the fixed order date. An
            // empty text is stored as null in DANE.
            ExecuteSql(tr,
                       "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, WYK_ZAKLAD, TYP, RODZAJ, STAN, "
                       "DATA, NA_KIEDY, ZLC_OSOBA, ZLC_ZAKLAD, DANE, UWAGI, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, "
                       "1, ?, ?, 'J', 'D', DATEADD(CAST(? AS INTEGER) MINUTE TO "
                       "CAST('2026-12-11 08:00:00' AS TIMESTAMP)), CURRENT_DATE, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                       {Variant(zlecenie), Variant(st.pacjent), Variant(pobyt), Variant(oddzial), Variant(wykonuje),
                        Variant(std::string(typ)), Variant(minuta), Variant(doctor), Variant(oddzial),
                        dane.empty() ? Variant() : Variant(dane), Variant(std::string(uwagi))});
            minuta += 10;
            // The X-ray names its procedure in a row of its own, where the laboratory order uses
            // DANE. This needs the ZLECENIA row and its key first.
            if (std::string(typ) == "G" && rtg > 0)
                ExecuteSql(tr,
                           "INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA, UTWORZYL, UTWORZONO) "
                           "VALUES (?, 1, ?, 1, CURRENT_TIMESTAMP)",
                           {Variant(zlecenie), Variant(rtg)});
        }
    }
    // Waiting at the admission room: a patient the office ordered to the ward
    // next week (an admission order), and one the office sent to the hospital
    // today (a referral addressed to the admission room).
    auto order = [&](const char* pesel, const char* type, int to, int days, const char* diagnosis) {
        // Dates count from the current day: the order is made at 8:00 today and falls due at 9:00
        // after the given number of days. The CAST gives the bound parameter a type inside
        // DATEADD. The key comes straight from the generator, as no later row refers to it.
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, ZLC_OSOBA, WYK_ZAKLAD, DATA, "
                   "NA_KIEDY, CHOROBA, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, UTWORZYL, UTWORZONO) VALUES "
                   "(NEXT VALUE FOR GEN_ZLECENIA, ?, ?, 'D', ?, ?, ?, DATEADD(8 HOUR TO CAST(CURRENT_DATE AS TIMESTAMP)), "
                   "DATEADD(CAST(? AS INTEGER) DAY TO DATEADD(9 HOUR TO CAST(CURRENT_DATE AS TIMESTAMP))), ?, 'N', ?, "
                   "1, CURRENT_TIMESTAMP)",
                   {Variant(patient(pesel)), Variant(std::string(type)), Variant(office), Variant(doctor), Variant(to),
                    Variant(days), Variant(std::string(diagnosis)), Variant(kDemoNfzBranch)});
    };
    // Seven days ahead, addressed to the ward.
    order("91022867870", "C", oddzial, 7, "K80.2");
    // With 0 days this one falls due today at 9:00, an hour after it was made, and goes to the
    // admission room.
    order("56071412365", "J", izba, 0, "I50.0");
}

} // namespace qel
