/*
 * Keeps one Row per parameter in Shown, each a label, a slider and a spin box on one grid line.
 * The spin box holds the value and the slider a ParameterScale position. Each control's change
 * handler sets the other through UserMoved, and the Placing flag stops the echoed signal from
 * coming back. Place puts a value into both controls without marking it moved or emitting
 * anything. Reset and FollowParameters emit ValuesChanged themselves after placing values or
 * rebuilding the rows.
 */
#include "filters/ui/ParameterSliders.h"

#include "filters/FilterRange.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <functional>

ParameterSliders::ParameterSliders(QWidget* parent) : QWidget(parent), Grid(new QGridLayout(this))
{
    Grid->setContentsMargins(0, 0, 0, 0);
    // The slider column takes any spare width.
    Grid->setColumnStretch(1, 1);
}

void ParameterSliders::Clear()
{
    // Deleting a widget also removes it from the grid layout.
    for (Row& row : Shown) {
        delete row.Label;
        delete row.Slider;
        delete row.Number;
    }
    Shown.clear();
}

void ParameterSliders::ShowParameters(const std::vector<FilterParameter>& parameters, const std::vector<float>& values)
{
    Clear();
    // The settings are indexed in step with the parameters, one per parameter.
    const std::vector<ParameterSetting> settings = ParameterSettings(parameters, values);
    for (size_t i = 0; i < parameters.size(); ++i) AddRow(parameters[i], settings[i].Value, false);
    updateGeometry();
}

void ParameterSliders::FollowParameters(const std::vector<FilterParameter>& parameters)
{
    // Same parameters: no rebuild, no signal, and the Moved flags are kept.
    if (parameters == Parameters()) return;
    const std::vector<float> before = Values();
    std::vector<float> values;
    std::vector<bool> moved;
    for (const FilterParameter& p : parameters) {
        // Names are read without regard to case, so "Amount" is still "amount".
        const QString name = QString::fromStdString(p.Label);
        // Only rows the user moved are matched, so a parameter that was left at its default takes
        // the new default.
        const auto same = std::find_if(Shown.begin(), Shown.end(), [&name](const Row& row) {
            return row.Moved && QString::fromStdString(row.Parameter.Label).compare(name, Qt::CaseInsensitive) == 0;
        });
        // Compared as the float the run takes: the field shows 0.1 where the range says 0.1f.
        const float chosen = same == Shown.end() ? 0 : float(same->Number->value());
        // A chosen 300 against a new Max of 255 falls back to the default and is no longer counted
        // as moved.
        const bool keeps = same != Shown.end() && chosen >= p.Min && chosen <= p.Max;
        values.push_back(keeps ? chosen : p.Default);
        moved.push_back(keeps);
    }
    // The values are gathered first because Clear deletes the spin boxes they are read from.
    Clear();
    for (size_t i = 0; i < parameters.size(); ++i) AddRow(parameters[i], values[i], moved[i]);
    updateGeometry();
    // Adding or removing a parameter changes the length of the vector, so it counts as a change.
    if (Values() != before) emit ValuesChanged();
}

void ParameterSliders::AddRow(const FilterParameter& parameter, double value, bool moved)
{
    Row row;
    row.Parameter = parameter;
    row.Scale = ScaleOf(parameter);
    row.Moved = moved;
    const QString name = QString::fromStdString(parameter.Label);
    row.Label = new QLabel(name + ":", this);
    row.Slider = new QSlider(Qt::Horizontal, this);
    row.Slider->setObjectName("Slider_" + name);
    row.Slider->setRange(0, row.Scale.Positions);
    // One page is a tenth of the positions, and never less than 1.
    row.Slider->setPageStep(std::max(1, row.Scale.Positions / 10));
    row.Slider->setMinimumWidth(160);
    row.Number = new QDoubleSpinBox(this);
    row.Number->setObjectName("Number_" + name);
    row.Number->setDecimals(row.Scale.Decimals);
    // The range is set before Place, so a value outside it is clamped to Min or Max by the spin
    // box.
    row.Number->setRange(parameter.Min, parameter.Max);
    row.Number->setSingleStep(row.Scale.Step);
    row.Number->setAccelerated(true);
    row.Label->setBuddy(row.Number);
    const int at = static_cast<int>(Shown.size());
    Grid->addWidget(row.Label, at, 0);
    Grid->addWidget(row.Slider, at, 1);
    Grid->addWidget(row.Number, at, 2);
    Shown.push_back(row);
    Place(Shown.size() - 1, value);

    // The lambdas hold an index rather than a reference because Shown can reallocate as later rows
    // are pushed.
    const size_t index = Shown.size() - 1;
    connect(row.Slider, &QSlider::valueChanged, this, [this, index](int position) {
        UserMoved(index, [position](Row& r) { r.Number->setValue(ValueAtPosition(r.Parameter, r.Scale, position)); });
    });
    connect(row.Number, &QDoubleSpinBox::valueChanged, this, [this, index](double value) {
        UserMoved(index, [value](Row& r) { r.Slider->setValue(PositionOfValue(r.Parameter, r.Scale, value)); });
    });
}

void ParameterSliders::UserMoved(size_t row, const std::function<void(Row&)>& follow)
{
    if (Placing) return;
    Row& r = Shown[row];
    r.Moved = true;
    Placing = true;
    follow(r);
    Placing = false;
    emit ValuesChanged();
}

void ParameterSliders::Place(size_t row, double value)
{
    Row& r = Shown[row];
    Placing = true;
    r.Number->setValue(value);
    // The slider follows the spin box's stored value, after clamping and rounding to Decimals, not
    // the raw value passed in.
    r.Slider->setValue(PositionOfValue(r.Parameter, r.Scale, r.Number->value()));
    Placing = false;
}

void ParameterSliders::Reset()
{
    for (size_t i = 0; i < Shown.size(); ++i) {
        // Moved is cleared so that FollowParameters does not carry these defaults over as choices.
        Place(i, Shown[i].Parameter.Default);
        Shown[i].Moved = false;
    }
    // Emitted even when every value was already at its default.
    emit ValuesChanged();
}

std::vector<float> ParameterSliders::Values() const
{
    std::vector<float> values;
    for (const Row& row : Shown) values.push_back(float(row.Number->value()));
    return values;
}

std::vector<FilterParameter> ParameterSliders::Parameters() const
{
    std::vector<FilterParameter> parameters;
    for (const Row& row : Shown) parameters.push_back(row.Parameter);
    return parameters;
}
