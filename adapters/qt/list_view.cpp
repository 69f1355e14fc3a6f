// ListView: single selection, cursor keys, clicks, double clicks and the end of a column drag.
#include "adapters/qt/list_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quilo::qt {

ListView::ListView(QWidget* parent) : QTreeView(parent), model_(this) {
  setModel(&model_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setSortingEnabled(false);
  setAllColumnsShowFocus(true);
  // Required for long lists: with variable heights every scroll measures the rows.
  setUniformRowHeights(true);

  QHeaderView* heading = header();
  heading->setStretchLastSection(false);
  heading->setSectionsMovable(false);
  heading->setSectionsClickable(false);
  heading->setHighlightSections(false);
  heading->setMinimumSectionSize(0);
  heading->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  heading->setSectionResizeMode(QHeaderView::Interactive);

  // The header tells of every width change but not of the end of a drag: a resize between
  // a press and a release on it is one.
  heading->viewport()->installEventFilter(this);
  connect(heading, &QHeaderView::sectionResized, this, [this] {
    if (headerPressed_) headerResized_ = true;
  });

  // The selection stays visible, in the same colours, while the list lacks the focus.
  QPalette colours = palette();
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  }
  setPalette(colours);
}

std::string_view ListView::GetItemText(int pos, int column) const {
  return model_.store().Text(pos, column);
}

void ListView::SetItemText(int pos, int column, std::string_view text) {
  model_.SetText(pos, column, text);
}

bool ListView::ContainsItemText(std::string_view text) const {
  return model_.store().Contains(text);
}

int ListView::GetNextSelectedItem(int start) const {
  int next = -1;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    const int first = std::max(range.top(), start + 1);
    if (first <= range.bottom() && (next == -1 || first < next)) next = first;
  }
  return next;
}

void ListView::SetItemState(int pos, const ListItemState& state) {
  if (pos < -1 || pos >= GetItemCount() || GetItemCount() == 0) return;
  QItemSelectionModel& selection = *selectionModel();
  // Applied to every row in turn, a state that is set ends on the last row alone (one selected,
  // one focused row at most) and a state that is cleared leaves none: done at once, not row by row.
  const QModelIndex row = model_.index(pos == -1 ? GetItemCount() - 1 : pos, 0);
  if (state.stateMask & LVIS_SELECTED) {
    if (state.state & LVIS_SELECTED) {
      selection.select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else if (pos == -1) {
      selection.clearSelection();
    } else {
      selection.select(row, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
  }
  if (state.stateMask & LVIS_FOCUSED) {
    if (state.state & LVIS_FOCUSED) {
      selection.setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    } else if (pos == -1 || selection.currentIndex().row() == pos) {
      selection.setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
  }
}

void ListView::InsertColumn(int column, const std::string& heading, int width) {
  model_.InsertColumn(column, QString::fromStdString(heading));
  header()->resizeSection(std::clamp(column, 0, model_.columnCount() - 1), width);
}

int ListView::GetColumnWidth(int column) const { return header()->sectionSize(column); }

void ListView::SetColumnWidth(int column, int width) { header()->resizeSection(column, width); }

void ListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  // Qt would hand the selection of a removed current row to the next one; the marks go with
  // the row instead.
  const int current = currentIndex().row();
  if (current >= start && current <= end)
    selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
  QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void ListView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    // Qt asks for a pop-up on the Menu key by itself but not on Shift+F10: asked here as Qt asks
    // for the Menu key (contextMenuEvent places it at the current row).
    QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, {}, event->modifiers());
    QCoreApplication::sendEvent(this, &request);
    return;
  }
  // The list moves its selection with the cursor keys and does nothing else of its own: Enter,
  // Esc and every other key belong to the window.
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QTreeView::keyPressEvent(event);
        // A cursor key selects the focused row even where the focus cannot move (the last row,
        // or the row the view focused on its own when it got the keyboard).
        const QModelIndex current = currentIndex();
        if (current.isValid() && !selectionModel()->isSelected(current)) {
          selectionModel()->select(current,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        return;
      }
      break;
    default:
      break;
  }
  event->ignore();
}

void ListView::mousePressEvent(QMouseEvent* event) {
  endsDoubleClick_ = false;
  QTreeView::mousePressEvent(event);
  // A press below the rows deselects, the focus staying where it was.
  if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) {
    selectionModel()->clearSelection();
  }
}

void ListView::mouseReleaseEvent(QMouseEvent* event) {
  QTreeView::mouseReleaseEvent(event);
  const bool click = event->button() == Qt::LeftButton && !endsDoubleClick_;
  endsDoubleClick_ = false;
  if (click) emit ListClicked();
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeView::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  endsDoubleClick_ = true;
  emit ListDoubleClicked();
}

void ListView::contextMenuEvent(QContextMenuEvent* event) {
  // Qt's point for the keyboard is the current row's rectangle in the viewport's coordinates,
  // taken as the view's (the headings' height too high): placed on the row itself here.
  const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                        ? viewport()->mapToGlobal(visualRect(currentIndex()).center())
                        : event->globalPos();
  emit ContextMenuRequested(at);
  event->accept();
}

bool ListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == header()->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      headerPressed_ = true;
      headerResized_ = false;
    } else if (event->type() == QEvent::MouseButtonRelease && headerPressed_) {
      headerPressed_ = false;
      if (headerResized_) {
        // After the header has handled the release, so the widths read back are final.
        QMetaObject::invokeMethod(this, &ListView::HeaderEndTrack, Qt::QueuedConnection);
      }
    }
  }
  return QTreeView::eventFilter(watched, event);
}

}  // namespace quilo::qt
