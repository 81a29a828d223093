// The office visit form's states and control rules computed from the states
// of its datasets only, the side lines, the referring-doctor preset and the
// ICF menu of the office's settings text.
#include "StanyWizytyDozodoru.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

// A current visit being browsed by a user with EDIT, available, not cancelled.
DaneStanowWizyty Wizyta()
{
    // Fields left out here keep the defaults of DaneStanowWizyty, and several tests lean on that:
    // EDITZAKRES is expected false without zakres being touched, and ZALACZNIKI turns on when
    // grafika alone becomes 3. A new default, or a new line here, can therefore change the meaning
    // of cases far below.
    DaneStanowWizyty d;
    d.jestPacjent = true;
    d.jestWizyta = true;
    d.wizyta = StanZbioru::Przegladanie;
    d.badanie = StanZbioru::Przegladanie;
    d.pobyt = StanZbioru::Przegladanie;
    d.pacjent = StanZbioru::Przegladanie;
    d.pacjentMemo = StanZbioru::Przegladanie;
    d.wizytaDostepna = true;
    d.userEdit = true;
    d.jestBadanie = true;
    d.osobaPrzyjmujaca = 5;
    d.dokUbezpTypDokumPusty = false;
    d.rok = 2024;
    return d;
}

// One row of the parameterised test: zmiana alters a fresh baseline visit, so a row states just
// its difference from an editable one. The name becomes part of the generated test name, so it
// must be unique and use letters, digits and underscores, as GoogleTest requires.
struct CanEditCase {
    const char* name;
    std::function<void(DaneStanowWizyty&)> zmiana;
    bool canEdit;
    bool anulowana;
};

class CanEditRule : public ::testing::TestWithParam<CanEditCase> {};

// Both flags are checked in every row because a refusal to edit does not imply a cancelled visit:
// losing the edit right gives false and false, while cancelling gives false and true.
TEST_P(CanEditRule, EditingNeedsAnAvailableVisitNotCancelledAndTheEditRight)
{
    DaneStanowWizyty d = Wizyta();
    GetParam().zmiana(d);
    const StanyWizyty s = WyliczStanyWizyty(d);
    EXPECT_EQ(s.CANEDIT, GetParam().canEdit);
    EXPECT_EQ(s.ANULOWANA, GetParam().anulowana);
}

INSTANTIATE_TEST_SUITE_P(
    Wizyty, CanEditRule,
    ::testing::Values(
        CanEditCase{"current_visit", [](DaneStanowWizyty&) {}, true, false},
        CanEditCase{"no_visit_read_only",
                    [](DaneStanowWizyty& d) {
                        // The dataset stays open in browsing mode but has no current visit, so an
                        // open dataset alone must not permit editing. The next row covers the
                        // closed dataset.
                        d.jestWizyta = false;
                        d.wizyta = StanZbioru::Przegladanie;
                    },
                    false, false},
        CanEditCase{"visit_closed",
                    [](DaneStanowWizyty& d) {
                        d.jestWizyta = false;
                        d.wizyta = StanZbioru::Zamkniety;
                    },
                    false, false},
        CanEditCase{"cancelled_even_with_edit", [](DaneStanowWizyty& d) { d.anulowano = true; }, false, true},
        CanEditCase{"cancelled_flag_without_visit_is_not_a_cancelled_visit",
                    [](DaneStanowWizyty& d) {
                        // ANULOWANA depends on jestWizyta as well as on the flag, so a cancelled
                        // mark left in the data while no visit is current has no effect.
                        d.jestWizyta = false;
                        d.anulowano = true;
                    },
                    false, false},
        CanEditCase{"without_edit_right", [](DaneStanowWizyty& d) { d.userEdit = false; }, false, false},
        CanEditCase{"locked_by_another", [](DaneStanowWizyty& d) { d.wizytaDostepna = false; }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StanyWizyty, EditFollowsAnyEditedDatasetAndThePatientMemoOnlyWithAVisitAndFields)
{
    struct Case {
        const char* name;
        std::function<void(DaneStanowWizyty&)> zmiana;
        bool edit;
    };
    // The visit, examination and stay datasets each turn EDIT on by themselves, by edit or by
    // insert. The patient path needs more at once: a current visit, the patient and memo datasets
    // both being changed, and pacjentMemoMaPola. The negative patient rows each break one of these
    // conditions.
    const std::vector<Case> cases = {
        {"browsing", [](DaneStanowWizyty&) {}, false},
        {"visit_edit", [](DaneStanowWizyty& d) { d.wizyta = StanZbioru::Edycja; }, true},
        {"exam_insert", [](DaneStanowWizyty& d) { d.badanie = StanZbioru::Wstawianie; }, true},
        {"stay_edit", [](DaneStanowWizyty& d) { d.pobyt = StanZbioru::Edycja; }, true},
        {"patient_and_memo_with_fields",
         [](DaneStanowWizyty& d) {
             d.pacjent = StanZbioru::Edycja;
             d.pacjentMemo = StanZbioru::Edycja;
             d.pacjentMemoMaPola = true;
         },
         true},
        {"patient_memo_without_fields",
         [](DaneStanowWizyty& d) {
             d.pacjent = StanZbioru::Edycja;
             d.pacjentMemo = StanZbioru::Edycja;
         },
         false},
        {"patient_only_memo_browsing",
         [](DaneStanowWizyty& d) {
             d.pacjent = StanZbioru::Edycja;
             d.pacjentMemoMaPola = true;
         },
         false},
        {"patient_memo_without_visit",
         [](DaneStanowWizyty& d) {
             d.jestWizyta = false;
             d.pacjent = StanZbioru::Edycja;
             d.pacjentMemo = StanZbioru::Wstawianie;
             d.pacjentMemoMaPola = true;
         },
         false},
        {"scope_edit_is_not_edit", [](DaneStanowWizyty& d) { d.zakres = StanZbioru::Edycja; }, false},
    };
    for (const auto& c : cases) {
        // The baseline is rebuilt for each row, so a dataset put into edit by one case cannot turn
        // EDIT on in the next.
        DaneStanowWizyty d = Wizyta();
        c.zmiana(d);
        EXPECT_EQ(WyliczStanyWizyty(d).EDIT, c.edit) << c.name;
    }
}

TEST(StanyWizyty, TheOtherFormStates)
{
    DaneStanowWizyty d = Wizyta();
    StanyWizyty s = WyliczStanyWizyty(d);
    EXPECT_TRUE(s.JESTPACJENT);
    EXPECT_TRUE(s.JESTWIZYTA);
    EXPECT_FALSE(s.JESTZAKRES);
    EXPECT_FALSE(s.EDITZAKRES);
    // True because the baseline has osobaPrzyjmujaca 5; the second half sets it to 0 and expects
    // false, so 0 means that nobody is assigned.
    EXPECT_TRUE(s.JESTLEKARZPIEL);
    EXPECT_TRUE(s.WIZYTADOSTEPNA);
    // Every dataset is just being browsed here, so attachments do not wait for an open edit: the
    // right to edit plus jestBadanie is enough.
    EXPECT_TRUE(s.ZALACZNIKI) << "EDIT with an examination record";
    EXPECT_FALSE(s.JESTCYKL);
    EXPECT_FALSE(s.BRAKUBEZPIECZENIA);
    EXPECT_FALSE(s.TYLKOZREJESTRACJI);

    // These changes pile up on the same d and are computed once, so the expectations below
    // describe the combined state. They do not interfere because each flag checked depends on a
    // different input.
    d.jestZakres = true;
    d.zakres = StanZbioru::Wstawianie;
    d.osobaPrzyjmujaca = 0;
    d.sesjaLeczenia = 12;
    d.edycjaZewnetrzna = true;
    // This alone makes TYLKOZREJESTRACJI true, since tylkoZRejestracji is still unset. The end of
    // the test sets the other field alone, so either one suffices.
    d.tylkoWlasniPacjenci = true;
    d.saProceduryReh = true;
    s = WyliczStanyWizyty(d);
    EXPECT_TRUE(s.JESTZAKRES);
    EXPECT_TRUE(s.EDITZAKRES);
    EXPECT_FALSE(s.JESTLEKARZPIEL);
    EXPECT_TRUE(s.JESTCYKL);
    EXPECT_TRUE(s.EDYCJAZEWNETRZNA);
    EXPECT_TRUE(s.TYLKOZREJESTRACJI);
    EXPECT_TRUE(s.SAPROCREH);

    // Attachments: EDIT with the record, or pictures whatever the right.
    d = Wizyta();
    d.userEdit = false;
    EXPECT_FALSE(WyliczStanyWizyty(d).ZALACZNIKI);
    // userEdit is still false from the step above, which shows that pictures open the attachments
    // without the edit right.
    d.grafika = 3;
    EXPECT_TRUE(WyliczStanyWizyty(d).ZALACZNIKI);
    d = Wizyta();
    d.jestBadanie = false;
    EXPECT_FALSE(WyliczStanyWizyty(d).ZALACZNIKI);

    d = Wizyta();
    d.tylkoZRejestracji = true;
    EXPECT_TRUE(WyliczStanyWizyty(d).TYLKOZREJESTRACJI);
}

TEST(StanyWizyty, MissingInsuranceDocumentUnlessThePayerIsAnotherInstitutionP)
{
    struct Case {
        bool wizyta;
        bool dokumentPusty;
        const char* instytucja;
        bool brak;
    };
    // An empty document type counts as missing insurance for payer "" or "N", but not for "P". The
    // last row has an empty document too, yet without a visit nothing is reported.
    for (const Case& c : {Case{true, true, "", true}, Case{true, true, "N", true}, Case{true, true, "P", false},
                          Case{true, false, "", false}, Case{false, true, "", false}}) {
        DaneStanowWizyty d = Wizyta();
        d.jestWizyta = c.wizyta;
        d.dokUbezpTypDokumPusty = c.dokumentPusty;
        d.dokUbezpTypInstytucji = c.instytucja;
        EXPECT_EQ(WyliczStanyWizyty(d).BRAKUBEZPIECZENIA, c.brak)
            << c.wizyta << c.dokumentPusty << c.instytucja;
    }
}

TEST(StanyWizyty, TransportFieldsShowForTransportServiceCodesOnly)
{
    struct Case {
        const char* mz;
        const char* mz3;
        bool widoczne;
    };
    // The two fields are matched differently: kodSwiadczMZ against whole codes such as 31.14,
    // kodSwiadczMZ3 against the short form 14. Swapping the forms must not match, hence the false
    // rows with "12" in the first field and "31.14" in the second.
    for (const Case& c : {Case{"31.14", "", true}, Case{"31.15", "", true}, Case{"32.14", "", true},
                          Case{"32.15", "", true}, Case{"27.12", "", true}, Case{"28.12", "", true},
                          Case{"29.12", "", true}, Case{"", "14", true}, Case{"", "15", true}, Case{"", "12", true},
                          Case{"31.13", "", false}, Case{"", "4", false}, Case{"", "", false}, Case{"12", "", false},
                          Case{"", "31.14", false}, Case{"01.02", "13", false}}) {
        DaneStanowWizyty d = Wizyta();
        d.kodSwiadczMZ = c.mz;
        d.kodSwiadczMZ3 = c.mz3;
        EXPECT_EQ(WyliczStanyWizyty(d).transportWidoczny, c.widoczne) << c.mz << "|" << c.mz3;
    }
}

TEST(StanyWizyty, TheOldServiceCodeListOnlyForVisitsBefore2022)
{
    // The years 2021 and 2022 pin the boundary: 2021 still shows the list, 2022 hides it.
    for (auto [rok, widoczna] : {std::pair{2020, true}, std::pair{2021, true}, std::pair{2022, false},
                                 std::pair{2023, false}}) {
        DaneStanowWizyty d = Wizyta();
        d.rok = rok;
        EXPECT_EQ(WyliczStanyWizyty(d).kodSwiadczMZWidoczny, widoczna) << rok;
    }
}

TEST(StanyWizyty, ReferringDoctorPagesByOfficeKind)
{
    struct Case {
        bool informacja, rehabilitacja;
        bool zwykla, reh;
    };
    // The two pages exclude each other. Without informacjaDlaKierujacego neither shows, even for
    // rehabilitacja; with it, rehabilitacja picks which one appears.
    for (const Case& c : {Case{false, false, false, false}, Case{true, false, true, false},
                          Case{true, true, false, true}, Case{false, true, false, false}}) {
        DaneStanowWizyty d = Wizyta();
        d.informacjaDlaKierujacego = c.informacja;
        d.rehabilitacja = c.rehabilitacja;
        const StanyWizyty s = WyliczStanyWizyty(d);
        EXPECT_EQ(s.stronaDlaKierujacego, c.zwykla) << c.informacja << c.rehabilitacja;
        EXPECT_EQ(s.stronaRehDlaKierujacego, c.reh) << c.informacja << c.rehabilitacja;
    }
    DaneStanowWizyty d = Wizyta();
    EXPECT_FALSE(WyliczStanyWizyty(d).stronaRehabilitacji);
    d.zakladkaRehabilitacji = true;
    EXPECT_TRUE(WyliczStanyWizyty(d).stronaRehabilitacji);
    EXPECT_FALSE(WyliczStanyWizyty(d).przyciskUwag);
    d.saUwagiZlecenia = true;
    EXPECT_TRUE(WyliczStanyWizyty(d).przyciskUwag);
}

TEST(StanyWizyty, SideLinesDropEmptyAndDotDiagnoses)
{
    // Entries are trimmed before the check, so " . " is dropped like "." and "I10 " becomes "I10".
    // Separators go between kept codes, so eight entries give three codes with no stray commas.
    EXPECT_EQ(ListaKodow({"J20", "", ".", " . ", "I10 ", "", "E11", ""}), "J20, I10, E11");
    EXPECT_EQ(ListaKodow({".", "", ""}), "");
    // An empty list, as ListaKodow returns when nothing is kept, leaves the bare label with no
    // trailing space; the space after the colon comes with the codes.
    EXPECT_EQ(LiniaRozpoznan(""), "Rozpoznania :");
    EXPECT_EQ(LiniaProcedur(""), "Procedury :");
    EXPECT_EQ(LiniaRozpoznan("J20, I10"), "Rozpoznania : J20, I10");
    EXPECT_EQ(LiniaProcedur("89.00"), "Procedury : 89.00");
}

TEST(StanyWizyty, ReferralPresetFromTheContinuationCode)
{
    // Code 4 gives preset 2, codes 2 and 3 give 1, and 1 and 5 give 0. The padded " 4 " shows that
    // the code is trimmed first.
    for (auto [kod, preset] : {std::pair{"4", "2"}, std::pair{"2", "1"}, std::pair{"3", "1"}, std::pair{"1", "0"},
                               std::pair{"5", "0"}, std::pair{" 4 ", "2"}}) {
        EXPECT_EQ(SkierowanieSpecZKontynuacji(kod), preset) << kod;
    }
}

TEST(StanyWizyty, IcfMenuItemsComeFromTheSettingsSection)
{
    // An item is a line starting with a dot, which is stripped along with surrounding spaces; a
    // lone dot yields nothing. The [Rehabilitacja] header ends the ICF section, so Kinezyterapia
    // must not appear among its items.
    const std::string ustawienia = "[Domyslne]\r\nTypWizyty=K\r\n[ICF]\r\n.b280 - Ból\r\n.\r\n.  d450 - Chodzenie  "
                                   "\r\n[Rehabilitacja]\r\n.Kinezyterapia\r\n.Masaż\r\n";
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(PozycjeICF(ustawienia), (std::vector<std::string>{"b280 - Ból", "d450 - Chodzenie"}));
    EXPECT_EQ(LinieSekcji(ustawienia, "Rehabilitacja"), (std::vector<std::string>{"Kinezyterapia", "Masaż"}));
    EXPECT_TRUE(PozycjeICF("[Domyslne]\r\nTypWizyty=K\r\n").empty()) << "no ICF section: no items";
    EXPECT_TRUE(PozycjeICF("").empty());
}

TEST(StanyWizyty, IcfCodeIsTheCaptionBeforeTheDashWithoutAccelerators)
{
    // The cut is at the first dash, so "b28&0 - Ból - ostry" leaves "b28&0 ", which becomes "b280"
    // once the ampersand and the space are gone.
    EXPECT_EQ(KodICFZPozycji("b28&0 - Ból - ostry"), "b280");
    EXPECT_EQ(KodICFZPozycji("&d450"), "d450");
    EXPECT_EQ(KodICFZPozycji("  s750  "), "s750");
    // A doubled ampersand stands for a literal one and survives as "&", and the dash cuts even
    // without spaces around it.
    EXPECT_EQ(KodICFZPozycji("a&&b-c"), "a&b");
}

TEST(StanyWizyty, RightsTabOfTheUnitGroup)
{
    EXPECT_EQ(ZakladkaGrupy("P"), "DOZODORY");
    EXPECT_EQ(ZakladkaGrupy("D"), "DIAGNOSTYKA");
    EXPECT_EQ(ZakladkaGrupy("Z"), "ZUZUZED");
    EXPECT_EQ(ZakladkaGrupy("O"), "ODDZIALY");
    // A group letter without a tab gives an empty string, so callers must be ready for it.
    EXPECT_EQ(ZakladkaGrupy("S"), "");
}

} // namespace
