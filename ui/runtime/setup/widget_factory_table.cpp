// The widget library's classes by type code. A widget class adds its row
// here when it lands: {WidgetType::X, &CreateWidget<CClass>}, with its
// header included above the table.
#include "ui/runtime/setup/widget_factory.h"
#include "ui/widgets/animated_picture.h"
#include "ui/widgets/calendar_clock.h"
#include "ui/widgets/combo_box.h"
#include "ui/widgets/date_time_editor.h"
#include "ui/widgets/dial_gauge.h"
#include "ui/widgets/divider.h"
#include "ui/widgets/drag_sort_container.h"
#include "ui/widgets/edit_box.h"
#include "ui/widgets/fan_curve_container.h"
#include "ui/widgets/flow_container.h"
#include "ui/widgets/horizontal_list_container.h"
#include "ui/widgets/icon_text_button.h"
#include "ui/widgets/labeled_picture.h"
#include "ui/widgets/line_graph.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/option_list.h"
#include "ui/widgets/page_container.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/progress_bar.h"
#include "ui/widgets/setup_page_container.h"
#include "ui/widgets/slide_menu_container.h"
#include "ui/widgets/static_text.h"
#include "ui/widgets/text_area.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/tile_container.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/widgets/transition_picture.h"
#include "ui/widgets/tree_node_container.h"
#include "ui/widgets/vertical_list_container.h"

namespace {

// The first row stands for "no class": it keeps the array non-empty and
// matches no node, since no node has type None.
constexpr WidgetFactoryEntry kWidgetFactoryRows[] = {
    {WidgetType::None, nullptr},
    {WidgetType::StaticText, &CreateWidget<CStaticText>},
    {WidgetType::TextButton, &CreateWidget<CTextButton>},
    {WidgetType::ToggleSwitch, &CreateWidget<CToggleSwitch>},
    {WidgetType::Picture, &CreateWidget<CPicture>},
    {WidgetType::ProgressBar, &CreateWidget<CProgressBar>},
    {WidgetType::SelectableRow, &CreateWidget<CSelectableRow>},
    {WidgetType::LabeledPicture, &CreateWidget<CLabeledPicture>},
    {WidgetType::Divider, &CreateWidget<CDivider>},
    {WidgetType::ImageButton, &CreateWidget<CImageButton>},
    {WidgetType::VerticalListContainer, &CreateWidget<CVerticalListContainer>},
    {WidgetType::HorizontalListContainer, &CreateWidget<CHorizontalListContainer>},
    {WidgetType::PageContainer, &CreateWidget<CPageContainer>},
    {WidgetType::PopupPageContainer, &CreateWidget<CPopupPageContainer>},
    {WidgetType::FlowContainer, &CreateWidget<CFlowContainer>},
    {WidgetType::EditBox, &CreateWidget<CEditBox>},
    {WidgetType::Calendar, &CreateWidget<CCalendar>},
    {WidgetType::OptionList, &CreateWidget<COptionList>},
    {WidgetType::ComboBox, &CreateWidget<CComboBox>},
    {WidgetType::DateEditor, &CreateWidget<CDateEditor>},
    {WidgetType::TimeEditor, &CreateWidget<CTimeEditor>},
    {WidgetType::SetupPageContainer, &CreateWidget<CKelmSetupPageContainer>},
    {WidgetType::DragSortContainer, &CreateWidget<CDragSortContainer>},
    {WidgetType::LineGraph, &CreateWidget<CLineGraph>},
    {WidgetType::FanCurveContainer, &CreateWidget<CFanCurveContainer>},
    {WidgetType::AnimatedPicture, &CreateWidget<CAnimatedPicture>},
    {WidgetType::TransitionPicture, &CreateWidget<CTransitionPicture>},
    {WidgetType::TileContainer, &CreateWidget<CTileContainer>},
    {WidgetType::IconTextButton, &CreateWidget<CIconTextButton>},
    {WidgetType::TreeNodeContainer, &CreateWidget<CTreeNodeContainer>},
    {WidgetType::DialGauge, &CreateWidget<CDialGauge>},
    {WidgetType::TextArea, &CreateWidget<CTextArea>},
    {WidgetType::SlideMenuContainer, &CreateWidget<CSlideMenuContainer>},
};

}  // namespace

std::span<const WidgetFactoryEntry> WidgetFactoryTable() { return kWidgetFactoryRows; }
