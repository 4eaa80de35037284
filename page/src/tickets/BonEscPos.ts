// Builds one ticket's ESC/POS byte stream. Each operation appends its bytes and returns the
// builder, so a layout reads as one chain; one builder serves one ticket.
import { faraCaractereControl } from '../caractereControl';
import { LATIME_LINIE, faraDiacritice } from './text';

export const ESC = 0x1b;
export const GS = 0x1d;

const utf8 = new TextEncoder();

export class BonEscPos {
  readonly b: number[] = [];

  private adauga(...octeti: number[]): this {
    this.b.push(...octeti);
    return this;
  }

  init(): this {
    return this.adauga(ESC, 0x40);
  }

  // 0 left, 1 centre.
  aliniere(n: number): this {
    return this.adauga(ESC, 0x61, n);
  }

  // Double width and height, or normal size.
  marimeDubla(activ: boolean): this {
    return this.adauga(GS, 0x21, activ ? 0x11 : 0x00);
  }

  bold(activ: boolean): this {
    return this.adauga(ESC, 0x45, activ ? 1 : 0);
  }

  // Characters beyond ASCII go as UTF-8; a lone surrogate as the replacement character. A
  // control character goes as a blank: the ticket holds only the commands of its layout.
  linie(text = ''): this {
    for (const octet of utf8.encode(faraDiacritice(faraCaractereControl(text)))) this.b.push(octet);
    return this.adauga(0x0a);
  }

  separator(): this {
    return this.linie('-'.repeat(LATIME_LINIE));
  }

  // Feeds three lines, then feeds to the cutter and cuts partially.
  taie(): this {
    return this.adauga(ESC, 0x64, 3, GS, 0x56, 0x42, 0x00);
  }

  bytes(): number[] {
    return this.b;
  }
}
