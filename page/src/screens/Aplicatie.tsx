export function Aplicatie() {
  return <div class="aplicatie">Meruva POS</div>;
}
