#pragma once
// A field of a dataset lent by name through a parameter object. The field
// object is looked up at each use: a dataset that reopens makes its fields
// anew, so a pointer kept from an earlier opening would dangle.
#include "QelClientDataSet.h"
#include "QelOpenData.h"

#include <string>
#include <utility>

namespace qel {

class PoleNazwane : public QelObject {
public:
    PoleNazwane(TQelClientDataSet* zbior, std::string pole) : zbior_(zbior), pole_(std::move(pole)) {}

    // Null while the dataset is closed or has no such field.
    DataSetField* Pole() const { return zbior_ && zbior_->Active() ? zbior_->FindField(pole_) : nullptr; }
    // The value of the current record ("" when there is none).
    std::string Tekst() const
    {
        DataSetField* f = Pole();
        return f && !zbior_->IsEmpty() ? f->AsString() : std::string();
    }
    const std::string& NazwaPola() const { return pole_; }

private:
    TQelClientDataSet* zbior_;
    std::string pole_;
};

} // namespace qel
