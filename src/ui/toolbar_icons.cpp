#include "ui/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace quillon::ui {
namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 40);

QIcon drawn(const Draw& draw) {
  QIcon icon;
  for (const int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(kInk, 1));
    draw(p);
    icon.addPixmap(pixmap);
  }
  return icon;
}

void page(QPainter& p, QRectF r) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 3, r.top());
  path.lineTo(r.right(), r.top() + 3);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(path);
}

void triangle(QPainter& p, QRectF r, QColor colour) {
  p.setBrush(colour);
  p.drawPolygon(QPolygonF({r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft()}));
}

const std::map<std::string, Draw, std::less<>>& drawings() {
  static const std::map<std::string, Draw, std::less<>> table = {
      {"btnNew",
       [](QPainter& p) {
         page(p, {3.5, 1.5, 9, 13});
       }},
      {"btnOpen",
       [](QPainter& p) {
         p.setBrush(QColor(240, 200, 80));
         p.drawRect(QRectF(1.5, 4.5, 13, 9));
         p.drawRect(QRectF(1.5, 2.5, 5, 2));
       }},
      {"btnSave",
       [](QPainter& p) {
         p.setBrush(QColor(60, 90, 170));
         p.drawRect(QRectF(1.5, 1.5, 13, 13));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(4.5, 1.5, 7, 5));
         p.drawRect(QRectF(3.5, 9.5, 9, 5));
       }},
      {"btnCut",
       [](QPainter& p) {
         p.drawLine(QPointF(4, 1), QPointF(10, 10));
         p.drawLine(QPointF(12, 1), QPointF(6, 10));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QRectF(2, 10, 4, 4));
         p.drawEllipse(QRectF(10, 10, 4, 4));
       }},
      {"btnCopy",
       [](QPainter& p) {
         page(p, {1.5, 1.5, 8, 10});
         page(p, {6.5, 4.5, 8, 10});
       }},
      {"btnPaste",
       [](QPainter& p) {
         p.setBrush(QColor(170, 120, 60));
         p.drawRect(QRectF(1.5, 2.5, 10, 12));
         p.setBrush(QColor(220, 220, 220));
         p.drawRect(QRectF(4.5, 1.5, 4, 3));
         page(p, {7.5, 6.5, 7, 8});
       }},
      {"btnEdit",
       [](QPainter& p) {
         p.setPen(QPen(QColor(200, 150, 30), 3));
         p.drawLine(QPointF(4, 12), QPointF(12, 4));
         p.setPen(QPen(kInk, 1));
         p.setBrush(kInk);
         p.drawPolygon(QPolygonF({QPointF(1.5, 14.5), QPointF(2.5, 11), QPointF(5, 13.5)}));
       }},
      {"btnOption",
       [](QPainter& p) {
         p.setPen(QPen(QColor(90, 90, 90), 2));
         for (int i = 0; i < 8; ++i) {
           const double a = i * M_PI / 4;
           p.drawLine(QPointF(8 + 4 * std::cos(a), 8 + 4 * std::sin(a)),
                      QPointF(8 + 7 * std::cos(a), 8 + 7 * std::sin(a)));
         }
         p.setBrush(QColor(160, 160, 160));
         p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
         p.setBrush(Qt::white);
         p.drawEllipse(QPointF(8, 8), 1.5, 1.5);
       }},
      {"btnUndo",
       [](QPainter& p) {
         p.setPen(QPen(QColor(40, 90, 170), 2));
         p.drawArc(QRectF(3, 4, 10, 9), 90 * 16, -200 * 16);
         p.setPen(QPen(kInk, 1));
         p.setBrush(QColor(40, 90, 170));
         p.drawPolygon(QPolygonF({QPointF(1, 4.5), QPointF(7, 1), QPointF(7, 8)}));
       }},
      {"btnCPU",
       [](QPainter& p) {
         for (int i = 0; i < 4; ++i) {
           p.drawLine(QPointF(4.5 + i * 2.3, 1), QPointF(4.5 + i * 2.3, 15));
           p.drawLine(QPointF(1, 4.5 + i * 2.3), QPointF(15, 4.5 + i * 2.3));
         }
         p.setBrush(QColor(70, 130, 70));
         p.drawRect(QRectF(3.5, 3.5, 9, 9));
       }},
      {"btnSCut",
       [](QPainter& p) {
         page(p, {2.5, 1.5, 10, 13});
         p.setPen(QPen(QColor(40, 90, 170), 2));
         p.drawLine(QPointF(5, 12), QPointF(10, 6));
         p.drawLine(QPointF(10, 6), QPointF(6.5, 6));
         p.drawLine(QPointF(10, 6), QPointF(10, 9.5));
       }},
      {"btnTray",
       [](QPainter& p) {
         p.setBrush(QColor(200, 200, 200));
         p.drawRect(QRectF(1.5, 11.5, 13, 3));
         p.setBrush(QColor(40, 90, 170));
         p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(12, 5), QPointF(8, 10)}));
         p.drawRect(QRectF(6.5, 1.5, 3, 3.5));
       }},
      {"btnRec",
       [](QPainter& p) {
         p.setBrush(QColor(210, 30, 30));
         p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
       }},
      {"btnStart",
       [](QPainter& p) {
         triangle(p, {3.5, 2.5, 10, 11}, QColor(30, 150, 50));
       }},
      {"btnStop",
       [](QPainter& p) {
         p.setBrush(QColor(60, 60, 60));
         p.drawRect(QRectF(3.5, 3.5, 9, 9));
       }},
      {"btnPause",
       [](QPainter& p) {
         p.setBrush(QColor(40, 90, 170));
         p.drawRect(QRectF(3.5, 3.5, 3, 9));
         p.drawRect(QRectF(9.5, 3.5, 3, 9));
       }},
      {"btnResume",
       [](QPainter& p) {
         triangle(p, {4.5, 3.5, 8, 9}, QColor(40, 90, 170));
       }},
      {"btnTest",
       [](QPainter& p) {
         triangle(p, {2.5, 3.5, 8, 9}, QColor(30, 150, 50));
         p.setBrush(QColor(60, 60, 60));
         p.drawRect(QRectF(11.5, 3.5, 2, 9));
       }},
      {"btnGyo",
       [](QPainter& p) {
         for (int i = 0; i < 3; ++i) p.drawLine(QPointF(7, 3.5 + i * 4), QPointF(15, 3.5 + i * 4));
         triangle(p, {1.5, 4.5, 5, 6}, QColor(30, 150, 50));
       }},
      {"btnTokusyu",
       [](QPainter& p) {
         QPolygonF star;
         for (int i = 0; i < 10; ++i) {
           const double a = -M_PI / 2 + i * M_PI / 5;
           const double r = i % 2 ? 3 : 7;
           star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
         }
         p.setBrush(QColor(240, 190, 30));
         p.drawPolygon(star);
       }},
  };
  return table;
}

}  // namespace

QIcon toolbarIcon(std::string_view button) {
  const auto it = drawings().find(button);
  return it == drawings().end() ? QIcon() : drawn(it->second);
}

QIcon applicationIcon(bool on) {
  return drawn([on](QPainter& p) {
    p.setBrush(on ? QColor(30, 150, 50) : QColor(150, 150, 150));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4.5, 4, 6.5, 7));
    p.drawLine(QPointF(9, 10), QPointF(12, 13));
  });
}

}  // namespace quillon::ui
