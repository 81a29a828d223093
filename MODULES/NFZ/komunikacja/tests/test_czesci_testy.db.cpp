// The checks of the referral, an address, an entitlement and a financing
// period before the message goes to the payer: the messages in their order
// with ", " between, appended to what the text held, the first failing
// document test ending the check, the tree left as it was except for the
// empty referring provider a referral without one gets.
#include "czesci_raportu.h"

#include "QelDateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using czesci::Zapis;

namespace {

using Budowa = std::function<void(TQelXMLNode&)>;

// A tree to build and the text its check must produce; an empty text means that the check must
// find nothing.
struct Przypadek {
    const char* nazwa;
    // Gets an empty node, so whatever a case does not write is absent from the tree.
    Budowa budowa;
    std::string komunikaty;
};

// Stands for any filled date. No expected message contains it, so its value can change freely.
const TDateTime kDzien = EncodeDate(2024, 1, 10);

// Asking a node for a field by name is enough to create it, which lets the builders start from an
// empty tree; a second write to the same name replaces the value.
void Tekst(TQelXMLNode& n, const char* name, const char* value) { n.FieldByName(name).SetAsString(value); }
void Data(TQelXMLNode& n, const char* name, TDateTime value) { n.FieldByName(name).SetAsDate(value); }

class Testy : public czesci::CzesciRaportu {
protected:
    using Test = void (TdmKomunikacjaNFZ::*)(TQelXMLNode&, std::string&);
    // Takes the check as a member pointer, so the three checks with the same parameters share one
    // loop. The address check has an extra flag and needs a loop of its own.
    void Sprawdz(const std::vector<Przypadek>& przypadki, Test test)
    {
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(p.nazwa);
            // Node and text are new for each case; the checks append to the text, so a shared one
            // would carry messages over.
            TQelXMLNode node;
            p.budowa(node);
            std::string bledy;
            (dm_.get()->*test)(node, bledy);
            // Whole-text equality also checks the order of the messages, the separators between
            // them and that nothing follows the last one.
            EXPECT_EQ(bledy, p.komunikaty);
        }
    }
};

// A referring provider with its identifier, its unit codes and a person.
void Swd(TQelXMLNode& zlecenie, const char* typSwd, const char* vii, const char* viii, const char* npwz)
{
    // The element is created on this first request; cases that ask for swd-zlec again later get
    // this same node and can change what was filled in here.
    TQelXMLNode& swd = zlecenie.NodeByName("swd-zlec");
    Tekst(swd, "nfz:typ-swd", typSwd);
    Tekst(swd, "typ-id", "R");
    Tekst(swd, "id-swd", "123456789");
    Tekst(swd, "id-kom-org", vii);
    Tekst(swd, "id-typ-kom-org", viii);
    // A null number leaves the person element out entirely. That is a different state from a
    // person without a number, and the check has a separate message for each.
    if (npwz)
        Tekst(swd.NodeByName("personel-zlec"), "npwz", npwz);
}

// Covers the paper form. The unit codes are tested only when the provider type is PL, so zero
// codes pass with XX and with an empty type.
TEST_F(Testy, Referral)
{
    Sprawdz(
        {
            {"complete", [](TQelXMLNode& z) { Swd(z, "PL", "123", "1234", "1234567"); }, ""},
            {"not Polish: no unit-code tests", [](TQelXMLNode& z) { Swd(z, "XX", "000", "0000", "1234567"); }, ""},
            {"npwz of blanks counts as filled", [](TQelXMLNode& z) { Swd(z, "PL", "123", "1234", "   "); }, ""},
            {"no provider type: no unit-code tests", [](TQelXMLNode& z) { Swd(z, "", "000", "0000", "1234567"); }, ""},
            {"zero codes, a person without number",
             [](TQelXMLNode& z) {
                 // The codes 000 and 0000 are what the referral builder writes for codes it
                 // rejects, and the check reports them as missing or wrong.
                 Swd(z, "PL", "000", "0000", nullptr);
                 // Called for its side effect: the person element now exists but is empty, which
                 // gives the message about incomplete data instead of the one about no person.
                 z.NodeByName("swd-zlec").NodeByName("personel-zlec");
             },
             "Brak pełnych danych osoby wystawiającej skierowanie, "
             "Brak lub niepoprawna część VII kodu jednostki w skierowaniu, "
             "Brak lub niepoprawna część VIII kodu jednostki w skierowaniu"},
            {"no identifier, no person", [](TQelXMLNode& z) {
                 Swd(z, "PL", "123", "1234", nullptr);
                 // An emptied identifier is reported just like one that was not written, as the
                 // paper referral in the next test shows.
                 z.NodeByName("swd-zlec").FieldByName("id-swd").SetAsString("");
             },
             "Brak regonu firmy wystawiającej skierowanie, Brak danych osoby wystawiającej skierowanie"},
        },
        &TdmKomunikacjaNFZ::TestujSkierowanie);
}

// The two halves start from the same typ S and differ in the nfz:e-skier element, whose mere
// presence, without root or ident, turns the check off.
TEST_F(Testy, AnElectronicReferralIsNotCheckedAndAPaperOneGetsItsProvider)
{
    TQelXMLNode elektroniczne;
    Tekst(elektroniczne, "typ", "S");
    elektroniczne.NodeByName("nfz:e-skier");
    std::string bledy;
    dm_->TestujSkierowanie(elektroniczne, bledy);
    // Besides checking the electronic half, this confirms that the shared text is still empty
    // before the paper half appends to it.
    EXPECT_EQ(bledy, "");
    // No swd-zlec was added: the check leaves the electronic referral alone.
    EXPECT_EQ(Zapis(elektroniczne, "zlecenie"), "<zlecenie typ=\"S\"><nfz:e-skier/></zlecenie>");

    TQelXMLNode papierowe;
    Tekst(papierowe, "typ", "S");
    dm_->TestujSkierowanie(papierowe, bledy);
    EXPECT_EQ(bledy, "Brak regonu firmy wystawiającej skierowanie, Brak danych osoby wystawiającej skierowanie");
    // The check is not read-only here: looking up the provider leaves an empty swd-zlec in the
    // tree, which is then part of anything saved from it.
    EXPECT_EQ(Zapis(papierowe, "zlecenie"), "<zlecenie typ=\"S\"><swd-zlec/></zlecenie>");
}

TEST_F(Testy, Address)
{
    // A local table type because the address check also takes the flag for a Polish address.
    struct P {
        const char* nazwa;
        // Adds the territorial code to what is required; the place and the house number are
        // required either way.
        bool polski;
        Budowa budowa;
        std::string komunikaty;
    };
    const std::vector<P> przypadki = {
        {"only the territorial code, not Polish", false, [](TQelXMLNode& a) { Tekst(a, "teryt", "1465011"); },
         "Brak nazwy miejscowości w adresie, Brak numeru domu w adresie"},
        {"empty, Polish", true, [](TQelXMLNode&) {},
         "Brak kodu terytorialnego w adresie, Brak nazwy miejscowości w adresie, Brak numeru domu w adresie"},
        {"the code under another name", true,
         [](TQelXMLNode& a) {
             // The address writer can save the code under another attribute name, but this check
             // reads teryt alone, so kod-teryt does not satisfy it.
             Tekst(a, "kod-teryt", "1465011");
             Tekst(a, "miejscowosc", "Warszawa");
             Tekst(a, "nr-domu", "1");
         },
         "Brak kodu terytorialnego w adresie"},
        {"blanks count as filled", true,
         [](TQelXMLNode& a) {
             // Values are not trimmed: a single blank is enough to count as filled in all three
             // fields.
             Tekst(a, "teryt", " ");
             Tekst(a, "miejscowosc", " ");
             Tekst(a, "nr-domu", " ");
         },
         ""},
    };
    for (const P& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TQelXMLNode adres;
        p.budowa(adres);
        std::string bledy;
        dm_->TestujAdres(adres, bledy, p.polski);
        EXPECT_EQ(bledy, p.komunikaty);
    }
}

// Shared by both kinds of entitlement. The prefix is empty or of- and applies to the elements
// only: of-podmiot-fin holds of-nfz-min, whose attribute is still kod.
void Nfz(TQelXMLNode& u, const char* prefix, const char* kod)
{
    Tekst(u.NodeByName(std::string(prefix) + "podmiot-fin").NodeByName(std::string(prefix) + "nfz-min"), "kod", kod);
}

// The financing body and the document are examined independently, so at most one message comes
// from each, the financing one first.
TEST_F(Testy, Entitlement)
{
    // Gives a valid branch code first, so that any message in a case stems from the document. The
    // return type is written out because a deduced one would copy the node, and the case would
    // fill the copy.
    auto dok = [](TQelXMLNode& u) -> TQelXMLNode& {
        Nfz(u, "", "07");
        return u.NodeByName("dokument");
    };
    Sprawdz(
        {
            {"no financing body, no document", [](TQelXMLNode&) {},
             "Brak danych o instytucji finansującej świadczenie w uprawnieniu"},
            {"branch without code", [](TQelXMLNode& u) { Nfz(u, "", ""); }, "Brak kodu oddziału NFZ w uprawnieniu"},
            {"municipality and institution incomplete: one message",
             [](TQelXMLNode& u) {
                 // Both entries are incomplete: the municipality has a code only and the
                 // institution an acronym only. The municipality is examined first and its message
                 // ends this part.
                 TQelXMLNode& p = u.NodeByName("podmiot-fin");
                 Tekst(p.NodeByName("gmina"), "teryt", "1465011");
                 Tekst(p.NodeByName("instytucja"), "akronim-nazwy", "AK");
             },
             "Brak pełnych danych gminy w uprawnieniu"},
            {"institution without acronym",
             [](TQelXMLNode& u) { Tekst(u.NodeByName("podmiot-fin").NodeByName("instytucja"), "kod-inst", "K"); },
             "Brak pełnych danych instytucji w ubezpieczeniu"},
            {"card without number", [&](TQelXMLNode& u) { dok(u).NodeByName("karta"); },
             "Brak numeru karty ubezpieczenia"},
            {"decision without date", [&](TQelXMLNode& u) { Tekst(dok(u).NodeByName("decyzja"), "numer", "1"); },
             "Brak daty w decyzji wójta / burmistrza"},
            {"decision with a negative date", [&](TQelXMLNode& u) { Data(dok(u).NodeByName("decyzja"), "data-od", -5); },
             ""},
            {"a complete EHIC, a certificate without end, an attestation without number: the certificate",
             [&](TQelXMLNode& u) {
                 // The complete EHIC passes and the search goes on to the certificate, which has a
                 // start but no end. The attestation lacks a number as well, yet is not reached
                 // after that failure.
                 TQelXMLNode& ue = dok(u).NodeByName("dokum-ue");
                 Tekst(ue.NodeByName("ekuz"), "numer", "E1");
                 Data(ue.NodeByName("ekuz"), "data-do", kDzien);
                 Data(ue.NodeByName("certyfikat"), "data-od", kDzien);
                 Data(ue.NodeByName("poswiadcz"), "data-wyst", kDzien);
             },
             "Brak daty końca obowiązywania certyfikatu poświadczającego uprawnienia"},
            {"EHIC without number", [&](TQelXMLNode& u) { Data(dok(u).NodeByName("dokum-ue").NodeByName("ekuz"), "data-do", kDzien); },
             "Brak numeru karty EKUZ lub daty końca obowiązywania karty"},
            {"attestation without start",
             [&](TQelXMLNode& u) {
                 // Number and issue date are filled, so the absent start date alone causes the
                 // message.
                 TQelXMLNode& p = dok(u).NodeByName("dokum-ue").NodeByName("poswiadcz");
                 Tekst(p, "numer", "1");
                 Data(p, "data-wyst", kDzien);
             },
             "Brak pełnych danych dokumentu poświadczającego uprawnienia"},
            {"E form without issue date",
             [&](TQelXMLNode& u) { Data(dok(u).NodeByName("dokum-ue").NodeByName("druk-e"), "data-od", kDzien); },
             "Brak daty wystawienia druku E"},
            {"decision with date, Pole's Card without number",
             [&](TQelXMLNode& u) {
                 // A document that passes does not end the check: the decision has its date, and
                 // the Pole's Card after it is still examined and found without a number.
                 TQelXMLNode& d = dok(u);
                 Data(d.NodeByName("decyzja"), "data-od", kDzien);
                 Data(d.NodeByName("karta-polaka"), "data-waznosci", kDzien);
             },
             "Brak pełnych danych Karty Polaka"},
            {"EU document with a Pole's Card without number: no message",
             [&](TQelXMLNode& u) {
                 // The presence of dokum-ue, even empty, takes the place of the tests for the
                 // other documents, so the faulty card beside it goes unreported.
                 TQelXMLNode& d = dok(u);
                 d.NodeByName("dokum-ue");
                 d.NodeByName("karta-polaka");
             },
             ""},
            {"other document without issuer",
             [&](TQelXMLNode& u) {
                 // Name, number and issue date are all present; the issuer is the one thing left
                 // out.
                 TQelXMLNode& i = dok(u).NodeByName("dokum-inne-upraw");
                 Tekst(i, "nazwa", "N");
                 Tekst(i, "nr-dok", "1");
                 Data(i, "data-wyst", kDzien);
             },
             "Brak pełnych danych innego dokumentu potwierdzającego uprawnienia"},
            {"no financing body and a card without number: both",
             [](TQelXMLNode& u) { u.NodeByName("dokument").NodeByName("karta"); },
             "Brak danych o instytucji finansującej świadczenie w uprawnieniu, Brak numeru karty ubezpieczenia"},
        },
        &TdmKomunikacjaNFZ::TestujUprawnienie);
}

TEST_F(Testy, FinancingPeriod)
{
    // The module was given the address of this list during set-up, so entries written now are
    // visible to it. 07 is the code the valid cases use.
    params_.WriteAsString("KasyChorych", "07", "Mazowiecki OW NFZ");
    // A code that is listed but has no name is treated like one that is not listed: 08 and 99 give
    // the same message.
    params_.WriteAsString("KasyChorych", "08", "");
    // Everything a period needs apart from its document: both dates and a known branch. Cases then
    // spoil one part or add a document to the returned node.
    auto okres = [](TQelXMLNode& o) -> TQelXMLNode& {
        Data(o, "data-od", kDzien);
        Data(o, "data-do", kDzien);
        Nfz(o, "of-", "07");
        return o.NodeByName("of-dokument");
    };
    // A statement with all its fields filled. Cases blank or overwrite one of them afterwards to
    // show that each is needed.
    auto oswiadczenie = [](TQelXMLNode& d) -> TQelXMLNode& {
        TQelXMLNode& s = d.NodeByName("of-oswiadczenie");
        Tekst(s, "id", "O1");
        Tekst(s, "typ-oswiadczenia", "O");
        // Any nonzero basis would do; 0 counts as not filled.
        s.FieldByName("podstawa-uprawnien-do-swiadczen").SetAsInteger(5);
        Data(s, "data", kDzien);
        return s;
    };
    Sprawdz(
        {
            {"complete", [&](TQelXMLNode& o) { oswiadczenie(okres(o)); }, ""},
            {"no dates, no financing body, a statement without type",
             [&](TQelXMLNode& o) { oswiadczenie(o.NodeByName("of-dokument")).FieldByName("typ-oswiadczenia").SetAsString(""); },
             "Brak daty początku obowiązywania uprawnienia, Brak daty końca obowiązywania uprawnienia, "
             "Brak danych o instytucji finansującej świadczenie w uprawnieniu, "
             "Brak pełnych danych oświadczenia o prawie do świadczeń"},
            {"negative dates pass",
             [&](TQelXMLNode& o) {
                 // The valid dates are written first and then replaced. Negative values pass, so
                 // the check asks whether a date is filled and not whether it is plausible.
                 okres(o);
                 Data(o, "data-od", -3);
                 Data(o, "data-do", -2);
             },
             ""},
            {"branch code with an empty value in KasyChorych",
             [&](TQelXMLNode& o) {
                 okres(o);
                 // Overwrites the 07 written by the helper in the same element; the order matters,
                 // since the helper called afterwards would restore the valid code.
                 Nfz(o, "of-", "08");
             },
             "Brak kodu oddziału NFZ w uprawnieniu"},
            {"branch code not in KasyChorych, then the document",
             [&](TQelXMLNode& o) {
                 // Two faults in separate parts: the unknown branch 99 is reported, and the empty
                 // insurance card is still examined and reported after it.
                 okres(o).NodeByName("of-karta");
                 Nfz(o, "of-", "99");
             },
             "Brak kodu oddziału NFZ w uprawnieniu, Brak numeru karty ubezpieczenia"},
            {"municipality without authority",
             [&](TQelXMLNode& o) {
                 // The dates are set by hand because the helper would also add an NFZ branch,
                 // while this case needs the municipality as the sole financing body.
                 Data(o, "data-od", kDzien);
                 Data(o, "data-do", kDzien);
                 Tekst(o.NodeByName("of-podmiot-fin").NodeByName("of-gmina"), "teryt", "1465011");
             },
             "Brak pełnych danych gminy w uprawnieniu"},
            {"decision without start", [&](TQelXMLNode& o) { Data(okres(o).NodeByName("of-decyzja"), "data-do", kDzien); },
             "Brak daty początku ważności w decyzji wójta / burmistrza"},
            {"decision without end", [&](TQelXMLNode& o) { Data(okres(o).NodeByName("of-decyzja"), "data-od", kDzien); },
             "Brak daty końca ważności w decyzji wójta / burmistrza"},
            {"certificate without end",
             [&](TQelXMLNode& o) { okres(o).NodeByName("of-dokum-ue").NodeByName("of-certyfikat"); },
             "Brak daty końca obowiązywania certyfikatu poświadczającego uprawnienia"},
            {"EU document with a pensioner's ID without number: no message",
             [&](TQelXMLNode& o) {
                 // As with the plain entitlement, an EU document, even an empty one, keeps the
                 // pensioner's ID beside it from being examined.
                 TQelXMLNode& d = okres(o);
                 d.NodeByName("of-dokum-ue");
                 d.NodeByName("of-leg-em");
             },
             ""},
            {"Pole's Card without validity",
             [&](TQelXMLNode& o) { Tekst(okres(o).NodeByName("of-karta-polaka"), "numer", "1"); },
             "Brak pełnych danych Karty Polaka"},
            {"pensioner's ID without institution",
             [&](TQelXMLNode& o) { Tekst(okres(o).NodeByName("of-leg-em"), "numer", "1"); },
             "Brak pełnych danych legitymacji rencisty / emeryta"},
            {"other document without issuer",
             [&](TQelXMLNode& o) { Tekst(okres(o).NodeByName("of-inny"), "nazwa", "N"); },
             "Brak pełnych danych dokumentu potwierdzającego prawo do świadczeń"},
            {"eWUŚ record without date",
             [&](TQelXMLNode& o) { Tekst(okres(o).NodeByName("of-dokument-el"), "id", "E1"); },
             "Brak pełnych danych dokumentu eWUŚ"},
            {"statement with basis 0", [&](TQelXMLNode& o) {
                 // Replaces the 5 of the helper by a textual 0, which is judged like an empty
                 // basis.
                 oswiadczenie(okres(o)).FieldByName("podstawa-uprawnien-do-swiadczen").SetAsString("0");
             },
             "Brak pełnych danych oświadczenia o prawie do świadczeń"},
            {"a further document is not examined",
             [&](TQelXMLNode& o) {
                 // The helper has already created the first of-dokument, which is empty and gives
                 // no message.
                 okres(o);
                 // The second document is built apart and added explicitly, since asking by name
                 // would return the first one. It is filled before the move, because the tree owns
                 // it afterwards.
                 auto dalszy = std::make_unique<TQelXMLNode>();
                 dalszy->NodeByName("of-karta");
                 o.AddNode("of-dokument", std::move(dalszy));
             },
             ""},
            {"the appended kinds are not examined",
             [&](TQelXMLNode& o) {
                 // Both kinds are added without any data, so a check that looked at them would
                 // have something to report.
                 TQelXMLNode& d = okres(o);
                 d.NodeByName("of-rmua");
                 d.NodeByName("of-karta-pobyt");
             },
             ""},
        },
        &TdmKomunikacjaNFZ::TestujUprawnienie2013);
}

// Runs the four checks on one text, as a caller collecting all faults of a message would. The
// order of the calls is the order of the messages.
TEST_F(Testy, MessagesAreAppendedBehindWhatTheTextHolds)
{
    std::string bledy = "Brak numeru księgi";
    TQelXMLNode zlecenie;
    // A complete referral adds nothing, not even a separator, so the next message follows the seed
    // text directly.
    Swd(zlecenie, "PL", "123", "1234", "1234567");
    dm_->TestujSkierowanie(zlecenie, bledy);
    TQelXMLNode adres;
    // Code and place are filled, which leaves the house number as the single fault of the address.
    Tekst(adres, "teryt", "1465011");
    Tekst(adres, "miejscowosc", "Warszawa");
    dm_->TestujAdres(adres, bledy, true);
    TQelXMLNode uprawnienie;
    dm_->TestujUprawnienie(uprawnienie, bledy);
    TQelXMLNode okres;
    // With both dates set, the empty branch code is the only fault of the period.
    Data(okres, "data-od", kDzien);
    Data(okres, "data-do", kDzien);
    Nfz(okres, "of-", "");
    dm_->TestujUprawnienie2013(okres, bledy);
    EXPECT_EQ(bledy, "Brak numeru księgi, Brak numeru domu w adresie, "
                     "Brak danych o instytucji finansującej świadczenie w uprawnieniu, "
                     "Brak kodu oddziału NFZ w uprawnieniu");
    // A blank text takes no separator.
    std::string puste = "  ";
    // The same empty entitlement is checked a second time and gives the same message. The two
    // blanks stay in front of it: the text is judged blank but is not cleared.
    dm_->TestujUprawnienie(uprawnienie, puste);
    EXPECT_EQ(puste, "  Brak danych o instytucji finansującej świadczenie w uprawnieniu");
}

} // namespace
