/*
 * Builds a laboratory from the unit down to the printed result: units, procedures, result
 * concepts, form layouts, then one patient's history. The pieces are joined by short codes as well
 * as keys: a procedure's ZESTAW leads to a form, and a concept's ident is the name under which a
 * result's text stores the value. A code changed in one place therefore has to change in the
 * others.
 */
#include "UpdaterDemoLaboratorium.h"

#include <string>

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

using namespace demo;

// The blood count procedure with symbol MORF must exist beforehand: it is updated and looked up
// here, whereas the glucose procedure is created.
void AddDemoLaboratory(Transaction& tr) {
    const int lab = NewKey(tr, "DAJ_ZAKLAD");
    ExecuteSql(tr,
               "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, UTWORZONO) "
               "VALUES (?, 'Laboratorium analityczne', 'LAB', 'L', 'T', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(lab)});
    // The workshop is a child of the laboratory, so the laboratory's key has to be drawn first.
    // Results are later filed under the workshop.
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
    // The key of the blood count procedure, not a number of items.
    const int count = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'MORF'").AsInteger());
    // Both procedures are offered by the laboratory and performed by the workshop.
    for (int procedure : {count, glucose})
        ExecuteSql(tr, "INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, STATUS, WYK_ZAKLAD, UTWORZYL, UTWORZONO) "
                       "VALUES (?, ?, 'A', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(lab), Variant(procedure), Variant(workshop)});
    // form is the key of the form on which the concept appears, 10 or 11, and also selects the
    // layout text through form - 10.
    struct Concept {
        int key;
        const char* ident;
        const char* name;
        const char* unit;
        int form;
    };
    // Keys are fixed, not drawn from a sequence, because the layout text quotes them. The three
    // blood count concepts share form 10 and glucose has form 11.
    const Concept concepts[] = {{20, "HGB", "Hemoglobina", "g/dl", 10}, {21, "RBC", "Erytrocyty", "mln/ul", 10},
                                {22, "WBC", "Leukocyty", "tys/ul", 10}, {23, "GLU", "Glukoza", "mg/dl", 11}};
    std::string layouts[2];
    // Next free vertical position on each form, kept apart so that glucose starts at the top of
    // its own form.
    int top[2] = {10, 10};
    for (const Concept& c : concepts) {
        ExecuteSql(tr,
                   "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, FORMAT, JM, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, 'C', '', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(c.key), Variant(std::string(c.ident)), Variant(std::string(c.name)),
                    Variant(std::string(c.unit))});
        const int i = c.form - 10;
        const std::string y = std::to_string(top[i]);
        // Each concept adds two sections at the same height, a label and an input field bound by
        // KluczPojecia. HGB gives [EtykietaHGB] and [HGB] with key 20, both at Top=10.
        layouts[i] += "[Etykieta" + std::string(c.ident) + "]\r\nTypPola=TTEXT\r\nCaption=" + c.name + " (" + c.unit +
                      ")\r\nLeft=10\r\nTop=" + y + "\r\nWidth=140\r\nHeight=20\r\n[" + c.ident +
                      "]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=" + std::to_string(c.key) + "\r\nLeft=160\r\nTop=" +
                      y + "\r\nWidth=80\r\nHeight=24\r\n";
        // Rows are 30 apart and the field is 24 high, leaving a gap of 6: HGB sits at 10, RBC at
        // 40, WBC at 70.
        top[i] += 30;
    }
    // The forms can be stored only now, when the loop has finished both layout texts.
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (10, 'MORF', 'Morfologia', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(layouts[0])});
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (11, 'GLU', 'Glukoza', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(layouts[1])});
    // A second pass, as the links need both the concepts and the forms in place.
    for (const Concept& c : concepts)
        ExecuteSql(tr, "INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)", {Variant(c.form), Variant(c.key)});
    ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('MORF', 10)");
    ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('GLU', 11)");

    const int patient = NewKey(tr, "DAJ_PACJENTA");
    ExecuteSql(tr,
               "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, PLEC, ADRMIEJSCOWOSC, ADRULICA, "
               "ADRDOM, ADRKODPOCZTOWY, ADRKODTERYT, KASACHORYCH, UTWORZYL, UTWORZONO) VALUES (?, 'Zieliński', "
               "'Marek', '80010112371', '1980-01-01', 'M', 'Kraków', 'Długa', '5', '31-146', ?, ?, 1, "
               "CURRENT_TIMESTAMP)",
               {Variant(patient), Variant(kDemoTeryt), Variant(kDemoNfzBranch)});
    struct Result {
        int procedure;
        const char* when;
        const char* data;
    };
    // Names under [MEMDANE] are the concept idents above; a value under another name would match
    // no field of the form.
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
    // And on three days of the last 90, which a visit of today offers for
    // its information card.
    struct Recent {
        int procedure;
        int daysAgo;
        const char* data;
    };
    // Glucose has no entry 40 days back, so its series is shorter than the blood count's.
    const Recent recent[] = {
        {count, 75, "[MEMDANE]\r\nHGB=12.9\r\nRBC=4.4\r\nWBC=8.1\r\n"},
        {glucose, 75, "[MEMDANE]\r\nGLU=112\r\n"},
        {count, 40, "[MEMDANE]\r\nHGB=13.4\r\nRBC=4.5\r\nWBC=6.8\r\n"},
        {count, 10, "[MEMDANE]\r\nHGB=13.9\r\nRBC=4.6\r\nWBC=6.4\r\n"},
        {glucose, 10, "[MEMDANE]\r\nGLU=98\r\n"},
    };
    // The offset is written into the statement as a negative number: 75 becomes DATEADD(DAY, -75,
    // ...). Adding 490 minutes to midnight puts each result at 8:10.
    for (const Recent& r : recent)
        ExecuteSql(tr,
                   "INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, PROCEDURA, DANE, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, DATEADD(MINUTE, 490, DATEADD(DAY, " + std::to_string(-r.daysAgo) +
                       ", CAST(CURRENT_DATE AS TIMESTAMP))), 'L', ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "DAJ_HISTORIA")), Variant(patient), Variant(workshop), Variant(r.procedure),
                    Variant(std::string(r.data))});
}

} // namespace qel
