// A drag source for the end-to-end runs: a window that, pressed and moved, drags the files named
// on its command line (copy or move offered) and prints the action the drop target took.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <cstdio>

namespace {

class DragSource final : public QLabel {
 public:
  explicit DragSource(QList<QUrl> urls) : QLabel(QStringLiteral("drag")), urls_(std::move(urls)) {
    setWindowTitle(QStringLiteral("quilo-drag-source"));
    resize(160, 120);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { pressed_ = true; }
  void mouseMoveEvent(QMouseEvent*) override {
    if (!pressed_) return;
    pressed_ = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls(urls_);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
    std::printf("action %d\n", static_cast<int>(action));
    std::fflush(stdout);
    // The target fetches the data after the drop: it is served until the program ends.
    QTimer::singleShot(5000, qApp, &QApplication::quit);
  }

 private:
  QList<QUrl> urls_;
  bool pressed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QList<QUrl> urls;
  for (int i = 1; i < argc; ++i) urls << QUrl::fromUserInput(QString::fromLocal8Bit(argv[i]));
  DragSource source(urls);
  source.show();
  return app.exec();
}
