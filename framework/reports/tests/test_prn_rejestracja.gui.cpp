/*
 * Opens a printout form that brings no layouts of its own and checks that its reports come from
 * stored definitions alone. Open passes arguments and rights to the form and then calls Install,
 * and the tests look at the offered reports only after that. The second test fills
 * env->definitions before opening a form, because that shared environment is where the form finds
 * them. It then prints and checks which stored definition was used.
 */
#include "prnRejestracja.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "support/ReportTestApp.h"

#include <gtest/gtest.h>

namespace {

using namespace qel;

const char* kStored = R"({"bands": {"title": {"height": 6, "objects": [
      {"type": "text", "width": 190, "height": 6, "text": "Oświadczenie zapamiętane"}]}}})";

// The program's own name; stored definitions only.
class StoredOnlyEnvironment : public qel::test::PlainReportEnvironment {
public:
    StoredOnlyEnvironment() { programName = "Rejestracja"; }
};

class PrnRejestracjaTest : public qel::test::ReportEnvironmentTest<StoredOnlyEnvironment> {
protected:
    std::unique_ptr<TprnRejestracja> Open(Args args = {})
    {
        auto f = std::make_unique<TprnRejestracja>();
        f->SetArguments(std::move(args));
        f->SetUserRights();
        f->Install();
        return f;
    }
    static std::vector<std::string> Offered(const TqelReportForm& f)
    {
        std::vector<std::string> out;
        for (auto* r : f.OfferedReports()) out.push_back(r->ReportType);
        return out;
    }
};

TEST_F(PrnRejestracjaTest, OpensWithNothingBuiltIn)
{
    // The codes arrive as no argument, as one code or as a list separated by semicolons; none of
    // them may produce a report by itself.
    for (const Args& args : {Args{}, Args{std::string("OW1")},
                                       Args{std::string("OSB;DK1;DK2;DK3;ZLP;ZLD;APR")}}) {
        auto form = Open(args);
        EXPECT_EQ(form->windowTitle().toStdString(), "Raporty rejestracji przychodni");
        EXPECT_TRUE(form->Reports().empty());
        EXPECT_EQ(form->CurrentReport(), nullptr);
        EXPECT_EQ(form->GetReportType(), "");
        EXPECT_THROW(form->StartReport(0), Error);
    }
}

TEST_F(PrnRejestracjaTest, OffersTheStoredDefinitionsOfItsCodes)
{
    // Rows 2 and 3 share the code OO1 and differ in the extra key, 0 against 5. Row 4 belongs to
    // another form type, so its APR must not be offered here.
    env->definitions = {
        {1, "TprnRejestracja", "OW1", 0, "Oświadczenie ubezpieczonego", kStored, "", true},
        {2, "TprnRejestracja", "OO1", 0, "", kStored, "", false},
        {3, "TprnRejestracja", "OO1", 5, "Opiekun - oddział", kStored, "", false},
        {4, "InnyFormularz", "APR", 0, "Obcy", kStored, "", false},
    };
    struct Case { Args args; std::vector<std::string> offered; };
    const std::vector<Case> cases = {
        {{}, {"OW1", "OO1"}},
        {{std::string("OW1")}, {"OW1"}},
        {{std::string("OO1;APR")}, {"OO1"}},
        {{std::string("APR")}, {}},
    };
    for (const auto& c : cases) {
        auto form = Open(c.args);
        EXPECT_EQ(Offered(*form), c.offered);
        form->Install();   // opened again: no second entry per type
        EXPECT_EQ(Offered(*form), c.offered);
    }

    auto form = Open({std::string("OW1")});
    ASSERT_NE(form->CurrentReport(), nullptr);
    EXPECT_EQ(form->CurrentReport()->Caption, "Oświadczenie ubezpieczonego");
    const auto& prepared = form->RunReport();
    EXPECT_TRUE(form->CurrentLayoutIsStored());
    ASSERT_FALSE(prepared.Pages.empty());
    std::string text;
    for (const auto& item : prepared.Pages.front().Items) text += item.Text.toStdString();
    EXPECT_NE(text.find("Oświadczenie zapamiętane"), std::string::npos) << text;

    // The per-unit definition of OO1 is used when the form prints for that unit.
    auto forUnit = Open({std::string("OO1"), 5, std::string("Oddział I")});
    ASSERT_NE(forUnit->CurrentReport(), nullptr);
    EXPECT_TRUE(forUnit->CurrentReport()->ExtraKey);
    forUnit->RunReport();
    ASSERT_TRUE(forUnit->CurrentStoredDefinition().has_value());
    // Extra key 5 in the arguments selects row 3 over the general row 2.
    EXPECT_EQ(forUnit->CurrentStoredDefinition()->Key, 3);
}

}  // namespace
