#pragma once
// The fonts the gadgets are laid out with. Tahoma comes from the Tahoma-metric
// files of fonts-wine (outside fontconfig's folders, so they are added to the
// application); Tahoma, where those are missing, and Segoe UI fall back to
// DejaVu Sans.
void RegistraFontesGadget();  // idempotent
