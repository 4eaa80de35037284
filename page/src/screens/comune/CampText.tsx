import { Camp } from './Camp';

interface Props {
  eticheta: string;
  valoare: string;
  onText: (text: string) => void;
  placeholder?: string;
  inputMode?: 'decimal' | 'numeric';
  // What another window stored in this field meanwhile.
  stocat?: string;
}

// A labelled plain text field.
export function CampText({ eticheta, valoare, onText, placeholder, inputMode, stocat }: Props) {
  return (
    <Camp eticheta={eticheta} stocat={stocat}>
      <input
        type="text"
        inputMode={inputMode}
        placeholder={placeholder}
        value={valoare}
        onInput={(e) => onText(e.currentTarget.value)}
      />
    </Camp>
  );
}
