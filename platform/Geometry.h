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

// Suspends and resumes the drawing of a window (resuming redraws it).
void SuspendDrawing(QWidget* window);
void ResumeDrawing(QWidget* window);
