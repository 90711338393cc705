#!/usr/bin/env python3
"""How close a 256-colour picture is to its true-colour reference, and how it looks on an interlaced TV.

Reads lines "LABEL REFERENCE CANDIDATE" on standard input and prints "LABEL psnr blurred_psnr blurred_ssim
grain flicker" for each, so that one process (and one import of scipy and scikit-image) measures a whole run:
  psnr           over the three channels of all pixels, 10 log10(255^2 / MSE)
  blurred_psnr   the same after a Gaussian blur of sigma 1 on both pictures, each channel alone
  blurred_ssim   scikit-image's structural similarity of the two blurred pictures, its defaults
  grain          over the reference's flat pixels (mean absolute Laplacian of the channels below 2): how much
                 the candidate's mean absolute Laplacian exceeds the reference's, the speckle of dithering
  flicker        how much more the candidate's luma departs from the mean of the lines above and below than
                 the reference's does: a pattern alternating from line to line flickers on a 480i television
Pictures are taken as 8-bit RGB and measured in floating point.
"""
import sys

import numpy as np
from PIL import Image
from scipy import ndimage
from skimage.metrics import structural_similarity


def load(path):
    return np.asarray(Image.open(path).convert("RGB"), dtype=np.float64)


def psnr(a, b):
    mse = np.mean((a - b) ** 2)
    return float("inf") if mse == 0 else 10 * np.log10(255.0**2 / mse)


def blurred(image):
    return np.stack([ndimage.gaussian_filter(image[:, :, c], sigma=1) for c in range(3)], axis=2)


def laplacian(image):
    return np.mean([np.abs(ndimage.laplace(image[:, :, c])) for c in range(3)], axis=0)


def line_alternation(image):
    luma = 0.299 * image[:, :, 0] + 0.587 * image[:, :, 1] + 0.114 * image[:, :, 2]
    return np.mean(np.abs(luma[1:-1] - (luma[:-2] + luma[2:]) / 2))


def measures(reference, candidate):
    ref_blur, out_blur = blurred(reference), blurred(candidate)
    ref_laplacian = laplacian(reference)
    flat = ref_laplacian < 2
    grain = np.mean(laplacian(candidate)[flat] - ref_laplacian[flat]) if flat.any() else 0.0
    return (
        psnr(reference, candidate),
        psnr(ref_blur, out_blur),
        structural_similarity(ref_blur, out_blur, channel_axis=2, data_range=255),
        grain,
        line_alternation(candidate) - line_alternation(reference),
    )


def main():
    references = {}
    for line in sys.stdin:
        if not line.strip():
            continue
        label, reference_path, candidate_path = line.split()
        if reference_path not in references:
            references = {reference_path: load(reference_path)}
        values = measures(references[reference_path], load(candidate_path))
        print(label, " ".join(f"{v:.6f}" for v in values), flush=True)


if __name__ == "__main__":
    main()
