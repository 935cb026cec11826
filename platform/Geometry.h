#pragma once
// The program's geometry convention inside a parent: a child's Left and
// Bottom are measured from the parent's left and lower edges, and the
// child keeps its Bottom when the parent's height changes.

class QWidget;

int Left(const QWidget* child);
int Bottom(const QWidget* child);
void SetLeft(QWidget* child, int left);
void SetBottom(QWidget* child, int bottom);
void SetLeftBottom(QWidget* child, int left, int bottom);
// Places a child once by its Left and Bottom, without keeping the Bottom:
// for a child of a parent whose height is fixed, the child's own height
// set before and not changed after (a channel strip's sliders, labels and
// buttons). Bottom() reads it from the geometry.
void PlaceLeftBottom(QWidget* child, int left, int bottom);

// Suspends and resumes the drawing of a window (resuming redraws it).
void SuspendDrawing(QWidget* window);
void ResumeDrawing(QWidget* window);

// Whole pixels a window may lose when the window system takes its size: at
// a fractional scale it rounds the size in device pixels to its size steps,
// one pixel less than asked at most; at a whole scale nothing.
int ScaleRoundingLoss(const QWidget* window);
